// Child processes by fork and exec, their output into temporary files, and waiting with
// a time limit by polling waitpid in short sleeps (tests only).

#include "tests/window/Child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace daltrove {

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// mkstemp fills in the X's in place and creates the file, so the name stays taken after the
// descriptor is closed; the child opens it again by name.
std::string TempFile() {
  std::string path = "/tmp/daltrove-child-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : stdoutPath_(TempFile()), stderrPath_(TempFile()) {
  // The parent, or a failed fork with pid_ at -1, returns here; the child never leaves the
  // constructor, ending in execvp or _exit.
  pid_ = fork();
  if (pid_ != 0) return;
  // The child: the signals the window host holds off are the default ones again here.
  sigset_t none;
  // A blocked signal mask survives exec, so without this the program could start deaf to SIGTERM.
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const std::string& variable : env) {
    // Split at the first '=' only: "A=b=c" sets A to "b=c".
    size_t equals = variable.find('=');
    if (equals == std::string::npos) {
      unsetenv(variable.c_str());
    } else {
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
  }
  int in = open("/dev/null", O_RDONLY);
  int out = open(stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers copied from the
  // parent; Status() then gives 127, as in a shell.
  _exit(127);
}

Child::~Child() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  unlink(stdoutPath_.c_str());
  unlink(stderrPath_.c_str());
}

void Child::Reap(int status) {
  // After a death by signal status_ keeps its -1, so it can't pass for a clean exit.
  ended_ = true;
  if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) signalled_ = WTERMSIG(status);
}

bool Child::Running() {
  if (ended_ || pid_ <= 0) return false;
  int status = 0;
  // WNOHANG gives 0 while the child runs. Its end can be collected only once, hence ended_.
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
  return !ended_;
}

void Child::Signal(int sig) {
  // Running() first reaps a child that has ended, whose pid the system may since have given to
  // another process.
  if (Running()) kill(pid_, sig);
}

bool Child::Wait(int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      ended_ = true;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // False if the fork failed, as Running() is then false at once.
  return pid_ > 0;
}

std::string Child::Stderr() const {
  return ReadAll(stderrPath_);
}

std::string Child::Stdout() const {
  return ReadAll(stdoutPath_);
}

std::string RunForOutput(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         int timeoutMs) {
  Child child(argv, env);
  if (!child.Wait(timeoutMs) || child.Status() != 0) return "";
  // The text is read before child's destructor unlinks the file.
  return child.Stdout();
}

}  // namespace daltrove
