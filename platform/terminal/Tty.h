// The controlling terminal: opening it, raw mode, and the giving back of everything the
// program changed on every path out. The restore sequence is prepared in advance, so that
// a signal handler can write it (blocking) and give back the terminal settings before the
// signal is raised again and ends the process with the status it stands for. SIGWINCH
// and SIGCONT are only noted, through a self-pipe, for the host's loop to act on.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

namespace daltrove {

class Tty {
 public:
  // Opens /dev/tty, so that redirected standard streams do not matter; null and a reason
  // when there is no terminal. Installs the signal handlers; changes nothing.
  static std::unique_ptr<Tty> Open(std::string& error);
  ~Tty();  // gives everything back if not done yet, and the signal handlers too

  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  int Fd() const { return fd_; }
  int SignalFd() const;  // readable when a noted signal came

  // Waits while the program is a background job, stopped as a job that would change the
  // terminal is (SIGTTOU), until the shell brings it to the foreground; then keeps the
  // settings to give back. False for a background job no shell can bring back.
  bool AwaitForeground();
  // The bytes that give back what the program changed; from now on every end writes them.
  void SetRestoreSequence(std::string_view bytes);
  // Raw mode: no echo, no line editing, no signals from keys, no output processing. A
  // background job stops here (SIGTTOU) until it is in the foreground again.
  bool EnterRaw();
  // Writes bytes, then sets the restore sequence, with signals held off in between, so
  // that no end can come between a change and the means of undoing it.
  bool ChangeModes(std::string_view bytes, std::string_view restore);
  // Writes the restore sequence and gives back the terminal settings; once.
  void Restore();
  // Every restore, from a signal handler too, also stops the Linux console's tone.
  void SilenceOnRestore();
  // A SIGTSTP handler gave everything back before the process stopped.
  bool WasSuspended();

  // Writes all bytes, blocking; false when the terminal is gone.
  bool Write(std::string_view bytes);
  // The terminal's size; 80 x 25 when it does not say.
  void Size(int& columns, int& rows) const;

  struct Noted {
    bool resized = false;    // SIGWINCH
    bool continued = false;  // SIGCONT
  };
  // What the signals noted since the last call were; for when SignalFd is readable.
  Noted TakeSignals();

 private:
  explicit Tty(int fd) : fd_(fd) {}

  int fd_;
};

}  // namespace daltrove
