/*
 * Merges the game's launch flags with a program's own, parses the command line and starts the
 * game; an empty result means carry on, and a number is the exit code to stop with.
 */
#include "app/Program.h"

#include <cstdio>

#include "app/GameApp.h"

namespace {

std::vector<CommandLine::Flag> WithLaunchFlags(const std::vector<CommandLine::Flag>& own) {
  std::vector<CommandLine::Flag> flags = GameApp::LaunchFlags();
  flags.insert(flags.end(), own.begin(), own.end());
  flags.push_back({"--help", 0, "       this text"});
  return flags;
}

}  // namespace

Program::Program(std::string name, std::string summary, const std::vector<CommandLine::Flag>& ownFlags)
    : name_(std::move(name)), summary_(std::move(summary)), cli_(WithLaunchFlags(ownFlags)) {}

std::optional<int> Program::Parse(int argc, char** argv) {
  if (!cli_.Parse(argc, argv, &error)) return Usage(error);
  if (cli_.Has("--help")) {
    std::printf("%s", cli_.Usage(name_, summary_).c_str());
    return 0;
  }
  return std::nullopt;
}

int Program::Usage(const std::string& why) const {
  std::fprintf(stderr, "%s: %s\n\n%s", name_.c_str(), why.c_str(), cli_.Usage(name_, summary_).c_str());
  return 2;
}

std::optional<int> Program::StartGame(const char* argv0) {
  if (GameApp::Start(GameApp::LaunchFrom(cli_, argv0), &error)) return std::nullopt;
  std::fprintf(stderr, "%s: %s\n", name_.c_str(), error.c_str());
  // Stop also runs after a failed start, once the reason is on stderr, so the game is already
  // stopped when the caller gets its 2.
  GameApp::Stop();
  return 2;
}
