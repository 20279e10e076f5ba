/*
 * Turns argv into a map from flag name to its words, then answers lookups from that map. Parse has
 * to run first, since the lookups see only what it stored.
 */
#include "app/CommandLine.h"

#include <charconv>

bool CommandLine::Parse(int argc, char** argv, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const Flag* flag = nullptr;
    for (const Flag& f : flags_)
      if (f.name == arg) flag = &f;
    if (!flag) {
      *error = "unknown argument: " + arg;
      return false;
    }
    std::vector<std::string> vals;
    for (int k = 0; k < flag->values; ++k) {
      if (i + 1 >= argc) {
        *error = arg + " needs " + std::to_string(flag->values) + " value" + (flag->values > 1 ? "s" : "");
        return false;
      }
      // The next word is taken whatever it looks like, even another flag's name. With one value
      // declared, "--frames 60 --debug" stores "60" and goes on at "--debug".
      vals.push_back(argv[++i]);
    }
    // A repeated flag replaces its earlier values.
    values_[arg] = std::move(vals);
  }
  return true;
}

std::optional<std::string> CommandLine::Value(const std::string& name, int index) const {
  auto it = values_.find(name);
  if (it == values_.end() || index >= static_cast<int>(it->second.size())) return std::nullopt;
  return it->second[static_cast<size_t>(index)];
}

bool CommandLine::Int(const std::string& name, int min, int max, int& out, std::string* error, int index) const {
  auto v = Value(name, index);
  // An absent flag counts as success and leaves `out` alone, so the caller's preset is the
  // default.
  if (!v) return true;
  int parsed = 0;
  auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), parsed);
  // from_chars stops at the first character it can't use: "12x" gives 12 with `end` on the x, so
  // `end` must reach the end of the text.
  if (ec != std::errc() || end != v->data() + v->size() || parsed < min || parsed > max) {
    *error = name + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
             *v + "\"";
    return false;
  }
  out = parsed;
  return true;
}

std::string CommandLine::Usage(const std::string& program, const std::string& summary) const {
  std::string text = "usage: " + program + " [flags]\n" + summary + "\n\nflags:\n";
  for (const Flag& f : flags_) {
    std::string head = "  " + f.name;
    text += head + std::string(head.size() < 24 ? 24 - head.size() : 1, ' ') + f.help + "\n";
  }
  return text;
}
