#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

// The start both executables share: the game's launch flags plus their own, parsed, with
// a usage text for a bad flag and for --help, and the game started from them.
class Program {
 public:
  Program(std::string name, std::string summary, const std::vector<CommandLine::Flag>& ownFlags);

  // Reads the command line: nothing to go on, else the exit code to stop with (0 after
  // --help, 2 for a bad flag, whose reason and the usage text went to stderr).
  std::optional<int> Parse(int argc, char** argv);
  // Prints why and the usage text to stderr; returns the exit code of a bad flag.
  int Usage(const std::string& why) const;
  // Starts the game from the flags: nothing to go on, else the exit code (2, said why).
  std::optional<int> StartGame(const char* argv0);

  const CommandLine& cli() const { return cli_; }
  // Where a flag check writes its reason, for Usage.
  std::string error;

 private:
  std::string name_;
  std::string summary_;
  CommandLine cli_;
};
