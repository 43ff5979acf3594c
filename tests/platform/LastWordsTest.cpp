// The last words: whatever reaches std::terminate ends the process with status 1 and one
// line, after the give-back, in a child process of its own for each way there.

#include "platform/LastWords.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace daltrove {
namespace {

// Runs each way into std::terminate in a forked child, because the process that gets there does
// not survive to check anything. RunChild redirects the child's standard error into a pipe,
// installs the last words and the give-back, runs the body, and returns the exit status and the
// text as an Ended. The first test compares both with what is expected; the second needs no child,
// as it only asks ReasonOf for the text of exceptions it catches itself.
struct Ended {
  int status = -1;      // the exit status; -1 when a signal ended it
  std::string written;  // all it wrote on standard error
};

// Runs body in a child with the last words kept, its standard error into a pipe.
Ended RunChild(const std::function<void()>& body) {
  int pipeEnds[2];
  // Without a pipe the result is the default Ended, whose status of -1 and empty text fail the
  // caller's checks.
  if (pipe(pipeEnds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // Done before the last words are set up, so that whatever they write lands in the pipe.
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    KeepLastWords("tested");
    SetLastWordsGiveBack([] {
      ssize_t written = write(STDERR_FILENO, "given back\n", 11);
      (void)written;
    });
    body();
    // Reached only if body returns, and status 0 then shows it. _exit skips the exit handlers and
    // stream buffers the child copied from the test process.
    _exit(0);
  }
  // The parent's copy of the write end has to go, or read would wait for ever instead of reporting
  // the end once the child is gone.
  close(pipeEnds[1]);
  Ended ended;
  char buffer[256];
  ssize_t n = 0;
  // Reading to the end comes before waitpid, so a child that writes more than the pipe holds
  // cannot block while the parent waits for it.
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    ended.written.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  return ended;
}

// Stands for a run time that gives up with no exception in flight, where errno is the only hint at
// the cause: ENOMEM must be told as want of memory, 0 as a general failure.
[[noreturn]] void Terminate(int error) {
  errno = error;
  std::terminate();
}

// An exception that tries to leave a noexcept function calls std::terminate, with that exception
// still the current one for the handler to look at.
void ThrowFromNoexcept(const std::function<void()>& thrower) noexcept {
  thrower();
}

TEST(LastWords, WhatReachesTerminateIsOneLineAfterTheGiveBack) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no child processes under node";
#endif
  const struct {
    const char* what;
    std::function<void()> body;
    std::string line;
  } cases[] = {
      {"no memory for an exception", [] { Terminate(ENOMEM); }, "tested: not enough memory"},
      {"terminate for another cause", [] { Terminate(0); },
       "tested: the C++ run time cannot go on"},
      {"std::bad_alloc uncaught", [] { ThrowFromNoexcept([] { throw std::bad_alloc(); }); },
       "tested: not enough memory"},
      {"a thread that could not start",
       [] {
         // This error code is the one std::thread throws when the system cannot start another
         // thread.
         ThrowFromNoexcept([] {
           throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         });
       },
       "tested: not enough memory"},
      {"another exception", [] { ThrowFromNoexcept([] { throw std::runtime_error("broken"); }); },
       "tested: broken"},
      {"no std::exception", [] { ThrowFromNoexcept([] { throw 42; }); },
       "tested: an exception of no known kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ended ended = RunChild(c.body);
    EXPECT_EQ(ended.status, FailedStatus);
    // Comparing the whole text also proves the order, and that nothing else was written.
    EXPECT_EQ(ended.written, "given back\n" + c.line + "\n");
  }
}

TEST(LastWords, WantOfMemoryIsToldTheSameWayEverywhere) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the page build catches exceptions only in the machine's run";
#endif
  const struct {
    const char* what;
    // Holds exceptions of different types in one table, each with its own type kept.
    std::exception_ptr failure;
    std::string reason;
  } cases[] = {
      {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), OutOfMemory},
      {"bad_array_new_length", std::make_exception_ptr(std::bad_array_new_length()), OutOfMemory},
      {"ENOMEM", std::make_exception_ptr(std::system_error(ENOMEM, std::system_category())),
       OutOfMemory},
      {"EAGAIN", std::make_exception_ptr(std::system_error(EAGAIN, std::system_category())),
       OutOfMemory},
      {"EPERM",
       std::make_exception_ptr(std::system_error(EPERM, std::system_category(), "no thread")),
       "no thread: Operation not permitted"},
      {"runtime_error", std::make_exception_ptr(std::runtime_error("broken")), "broken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Throws the stored exception with its original type, so ReasonOf can tell a bad_alloc or
      // system_error behind the base reference.
      std::rethrow_exception(c.failure);
    } catch (const std::exception& e) {
      EXPECT_EQ(ReasonOf(e), c.reason);
    }
  }
}

}  // namespace
}  // namespace daltrove
