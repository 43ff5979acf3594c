// The terminate handler and the reasons. The handler allocates nothing: it looks at the
// exception in flight, if any, by rethrowing it in place, and writes the line with write.

#include "platform/LastWords.h"

#include <cxxabi.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>
#include <system_error>

namespace daltrove {

namespace {

const char* programName = "daltrove";
std::atomic<void (*)()> giveBack{nullptr};

void WriteAll(const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = write(STDERR_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// std::terminate without an exception in flight comes, in this program, from the run time
// when it finds no memory for an exception; the allocation that failed left ENOMEM.
[[noreturn]] void OnTerminate() {
  int failedWith = errno;
  const char* reason = failedWith == ENOMEM ? OutOfMemory : "the C++ run time cannot go on";
  if (abi::__cxa_current_exception_type() != nullptr) {
    try {
      throw;
    } catch (const std::exception& e) {
      reason = ReasonOf(e);
    } catch (...) {
      reason = "an exception of no known kind";
    }
  }
  if (void (*restore)() = giveBack.load()) restore();
  WriteAll(programName);
  WriteAll(": ");
  WriteAll(reason);
  WriteAll("\n");
  _exit(FailedStatus);
}

}  // namespace

void KeepLastWords(const char* program) {
  programName = program;
  std::set_terminate(OnTerminate);
}

void SetLastWordsGiveBack(void (*restore)()) {
  giveBack.store(restore);
}

const char* ReasonOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return OutOfMemory;
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    if (system->code() == std::errc::not_enough_memory ||
        system->code() == std::errc::resource_unavailable_try_again) {
      return OutOfMemory;
    }
  }
  return e.what();
}

}  // namespace daltrove
