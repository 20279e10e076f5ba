#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace TestProcess {

struct Run {
  std::string out;
  std::string err;
  int status = 0;
  bool started = false;
  bool killed = false;  // by us, at `stopAfter` or the deadline
};

// Runs argv, collecting its stdout and stderr, and kills it with SIGKILL once
// `stopAfter` has passed (or at `deadline`, whichever comes first). The time counts from
// the start, or, with `clockFrom`, from the moment stdout first shows that text, so a
// slow start (sanitizers) does not eat the window.
// `killWhen`, when given, is asked about every millisecond (and whenever output comes):
// true kills the child at once, before `stopAfter` is up.
inline Run RunChild(const std::vector<std::string>& args, std::chrono::microseconds stopAfter,
                    std::chrono::milliseconds deadline = std::chrono::seconds(30), const char* clockFrom = nullptr,
                    const std::function<bool(const std::string& out)>& killWhen = nullptr) {
  Run run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    run.err = std::string("cannot start: ") + std::strerror(spawned);
    return run;
  }
  run.started = true;
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  Clock::time_point last = start + deadline;
  Clock::time_point stop = clockFrom ? last : std::min(last, start + stopAfter);
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    if (killWhen && killWhen(run.out)) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stop - Clock::now()).count();
    if (left < 0) break;
    if (killWhen) left = std::min<long long>(left, 1);
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        (i == 0 ? outOpen : errOpen) = false;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(got));
        if (i == 0 && clockFrom && run.out.find(clockFrom) != std::string::npos) {
          stop = std::min(last, Clock::now() + std::chrono::duration_cast<Clock::duration>(stopAfter));
          clockFrom = nullptr;
        }
      }
    }
  }
  if (outOpen || errOpen) {
    kill(pid, SIGKILL);
    run.killed = true;
  }
  waitpid(pid, &run.status, 0);
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(got));
  while ((got = read(err[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  close(err[0]);
  return run;
}

}  // namespace TestProcess
