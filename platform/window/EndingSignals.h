// The signals that end the program, SIGINT, SIGTERM and SIGHUP, taken by a thread of
// their own with sigwait: no handler breaks into SDL, and each signal wakes the window's
// wait with an SDL event, after which the host ends the run and the signal ends the process.
#pragma once

#include <cstdint>

namespace daltrove {

// Holds the signals off in the calling thread, and so in every thread started after it
// (SDL's, the audio's), and starts the thread that takes them; once. A signal ignored at
// start (nohup) stays ignored. Call before anything starts threads.
void WatchEndingSignals();
// Whether a signal may wake the window's wait now: only while SDL's events are up.
void WakeOnSignal(bool wake);
// The first signal that came, 0 while none has.
int EndingSignal();
// The SDL user event's code that says a signal came.
constexpr int32_t SignalEventCode = 0x51;

// Ends the process by sig, with the signal's default action, as if it had never been held.
[[noreturn]] void DieOfSignal(int sig);

}  // namespace daltrove
