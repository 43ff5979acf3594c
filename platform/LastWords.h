// The last words of a process that cannot go on: one line "<program>: <reason>" on
// standard error and status 1, whether main catches the failure or it reaches
// std::terminate, as it does when the C++ run time has no memory even for the exception
// it was to throw, so that the run time's own abort never reaches the user. Want of memory
// is always said the same way, "not enough memory".
#pragma once

#include <exception>

namespace daltrove {

constexpr int FailedStatus = 1;
constexpr const char* OutOfMemory = "not enough memory";

// Takes std::terminate over for the program named (it must outlive the process): first
// thing in main.
void KeepLastWords(const char* program);

// What the terminate handler does before the line, such as giving the terminal back; an
// async-signal-safe function, or null for nothing.
void SetLastWordsGiveBack(void (*giveBack)());

// The reason a failure is told by: OutOfMemory for std::bad_alloc and for a system error
// of want of memory or of resources (a thread that could not start), else what().
const char* ReasonOf(const std::exception& e);

}  // namespace daltrove
