#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// A small flag parser: each flag takes a fixed number of values; anything else is an
// error with a message for the usage text.
class CommandLine {
 public:
  struct Flag {
    std::string name;    // "--frames"
    int values;          // how many words follow it
    std::string help;    // "N  frames to run"
  };

  explicit CommandLine(std::vector<Flag> flags) : flags_(std::move(flags)) {}

  // False with `error` set when a flag is unknown or lacks values.
  bool Parse(int argc, char** argv, std::string* error);
  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::optional<std::string> Value(const std::string& name, int index = 0) const;
  // An integer value in [min, max]; false with `error` when it is not one.
  bool Int(const std::string& name, int min, int max, int& out, std::string* error, int index = 0) const;
  std::string Usage(const std::string& program, const std::string& summary) const;

 private:
  std::vector<Flag> flags_;
  std::map<std::string, std::vector<std::string>> values_;
};
