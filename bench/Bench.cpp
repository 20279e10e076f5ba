/*
 * Runs the benchmark: registrars fill a list before main starts, and main sorts a copy of it and
 * measures one figure at a time. An optional argument keeps only the names containing that text. A
 * replaced operator new counts allocations for the figures that ask.
 */
#include "bench/Bench.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/Debug.h"

namespace {
std::atomic<unsigned long long> g_allocations{0};
}  // namespace

// Counted, so figures can tell how many allocations a frame makes. The other forms of new
// and delete (arrays, nothrow) come through these.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Bench {

unsigned long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

// A local static is built on the first call, so registrars in other files can run in any order
// during static initialization.
std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

double SecondsPerCall(const std::function<void()>& f, double budget) {
  using Clock = std::chrono::steady_clock;
  long long calls = 1;
  for (;;) {
    auto start = Clock::now();
    for (long long i = 0; i < calls; ++i) f();
    double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (spent >= budget || calls > (1ll << 40)) return spent / static_cast<double>(calls);
    // Only the last batch gives the result. With the default 0.3 s, a batch under 15 ms grows
    // eightfold, otherwise it doubles.
    calls *= spent < budget / 20 ? 8 : 2;
  }
}

}  // namespace Bench

int main(int argc, char** argv) {
  Engine::Debug::SetQuiet(true);
  auto figures = Bench::Figures();
  std::stable_sort(figures.begin(), figures.end(), [](auto& a, auto& b) { return a.order < b.order; });
  const char* only = argc > 1 ? argv[1] : nullptr;
  for (auto& f : figures) {
    if (only && f.name.find(only) == std::string::npos) continue;
    std::printf("%s: %.6g\n", f.name.c_str(), f.measure());
    std::fflush(stdout);
  }
  return 0;
}
