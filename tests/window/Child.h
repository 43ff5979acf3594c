// A program run as a child process for the window tests: its environment changed by a
// few variables, its standard error kept, its end waited for with a time limit.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace daltrove {

class Child {
 public:
  // Starts argv[0] with argv; env: variables to set ("NAME=value") or, as "NAME", unset.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  ~Child();  // a child still running is killed

  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  void Signal(int sig);
  // Waits up to timeoutMs for the end; false if it did not come (the child is then killed).
  bool Wait(int timeoutMs);
  // After the end: the exit status, or the signal that ended it (0 for neither).
  int Status() const { return status_; }
  int Signalled() const { return signalled_; }
  std::string Stderr() const;  // all it wrote there
  std::string Stdout() const;

 private:
  void Reap(int status);

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  int signalled_ = 0;
  std::string stdoutPath_;
  std::string stderrPath_;
};

// Runs a command to its end and gives its standard output; empty if it failed.
std::string RunForOutput(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {}, int timeoutMs = 10'000);

}  // namespace daltrove
