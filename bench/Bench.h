#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Each figure of the benchmark program registers itself with an order number; the
// program prints one "name: value" line per figure, in that order.
namespace Bench {

struct Figure {
  int order;
  std::string name;
  std::function<double()> measure;
};

std::vector<Figure>& Figures();

struct Register {
  Register(int order, std::string name, std::function<double()> measure) {
    Figures().push_back({order, std::move(name), std::move(measure)});
  }
};

// Seconds per call of `f`, over enough calls to last about `budget` seconds.
double SecondsPerCall(const std::function<void()>& f, double budget = 0.3);

// Heap allocations (operator new) made by this program so far, on any thread.
unsigned long long Allocations();

}  // namespace Bench
