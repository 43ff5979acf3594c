// The terminal device and the signal handlers. What a handler touches lives in one plain
// record: the descriptor, the saved settings and the restore bytes, all set before the
// handlers can need them, and only async-signal-safe calls are made from them.

#include "platform/terminal/Tty.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "platform/LastWords.h"

namespace daltrove {

namespace {

// Signals whose default action ends the process: the terminal is given back, then the
// signal raised again, so that the process ends with the status it stands for. The
// real-time signals, SIGRTMIN to SIGRTMAX, end it too.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                 SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                 SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
// Signals only noted for the loop.
constexpr int NotedSignals[] = {SIGWINCH, SIGCONT};
constexpr size_t RestoreCapacity = 512;

struct HandlerState {
  int fd = -1;                    // the terminal
  termios saved{};                // its settings at start
  char restore[RestoreCapacity];  // the bytes that give back the modes
  size_t restoreLength = 0;
  volatile sig_atomic_t active = 0;     // raw mode and modes are in force
  volatile sig_atomic_t suspended = 0;  // SIGTSTP gave everything back
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t consoleTone = 0;  // the console's tone may be sounding
  int pipeRead = -1;                      // the self-pipe
  int pipeWrite = -1;
  struct sigaction previous[NSIG];  // dispositions to put back
};

HandlerState state;
alignas(16) char alternateStack[64 * 1024];  // for SIGSEGV on stack overflow

// Writes all the bytes; when waits is not negative, gives up after that many 100 ms waits
// for a terminal that takes nothing (its output stopped, a peer that no longer reads).
void WriteAllRaw(int fd, const char* bytes, size_t length, int waits = -1) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && waits != 0) {
        if (waits > 0) --waits;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Gives the terminal back from a signal handler, which must not hang on a terminal whose
// output is stopped: the write gives up after half a second, the settings do not wait.
void SilenceConsoleTone() {
  if (state.consoleTone) ioctl(state.fd, KIOCSOUND, 0);
}

void RestoreFromHandler() {
  SilenceConsoleTone();
  if (!state.active) return;
  state.active = 0;
  int flags = fcntl(state.fd, F_GETFL);
  if (flags >= 0) fcntl(state.fd, F_SETFL, flags | O_NONBLOCK);
  WriteAllRaw(state.fd, state.restore, state.restoreLength, 5);
  tcsetattr(state.fd, TCSANOW, &state.saved);
  if (flags >= 0) fcntl(state.fd, F_SETFL, flags);
}

void OnEndingSignal(int sig) {
  int savedErrno = errno;
  RestoreFromHandler();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  errno = savedErrno;
}

void OnStop(int) {
  int savedErrno = errno;
  if (state.active) {
    RestoreFromHandler();
    state.suspended = 1;
  }
  raise(SIGSTOP);
  errno = savedErrno;
}

void OnNotedSignal(int sig) {
  int savedErrno = errno;
  if (sig == SIGWINCH) state.resized = 1;
  if (sig == SIGCONT) state.continued = 1;
  char byte = static_cast<char>(sig);
  ssize_t ignored = write(state.pipeWrite, &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

// Takes a signal over, unless it was ignored when the program started (nohup, say):
// an ignored signal stays ignored.
void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, &state.previous[sig]);
  if (state.previous[sig].sa_handler == SIG_IGN) sigaction(sig, &state.previous[sig], nullptr);
}

template <typename Action>
void ForEachEndingSignal(Action action) {
  for (int sig : EndingSignals) action(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) action(sig);
}

// Holds off every signal the handlers take, for the life of the guard. SIGTTOU and SIGTTIN
// stay open: blocked, they would let a background job change the terminal, where the
// system is to stop it first.
class SignalGuard {
 public:
  SignalGuard() {
    sigset_t held;
    sigfillset(&held);
    sigdelset(&held, SIGTTOU);
    sigdelset(&held, SIGTTIN);
    sigprocmask(SIG_BLOCK, &held, &old_);
  }
  ~SignalGuard() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

std::unique_ptr<Tty> Tty::Open(std::string& error) {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("no terminal to run in (/dev/tty: ") + std::strerror(errno) + ")";
    return nullptr;
  }
  if (!isatty(fd)) {
    error = "no terminal to run in (/dev/tty is not a terminal)";
    close(fd);
    return nullptr;
  }
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  state.fd = fd;
  state.pipeRead = fds[0];
  state.pipeWrite = fds[1];
  state.active = 0;
  state.suspended = 0;
  state.restoreLength = 0;

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  ForEachEndingSignal([](int sig) { Install(sig, OnEndingSignal, SA_ONSTACK); });
  // Not restarted: a write cut off by the stop must come back to Write, which drops the
  // rest of the frame, instead of going on with it onto the user's screen.
  Install(SIGTSTP, OnStop, 0);
  for (int sig : NotedSignals) Install(sig, OnNotedSignal, SA_RESTART);
  // A failure that reaches std::terminate gives the terminal back as a signal would.
  SetLastWordsGiveBack(RestoreFromHandler);
  return std::unique_ptr<Tty>(new Tty(fd));
}

Tty::~Tty() {
  Restore();
  SetLastWordsGiveBack(nullptr);
  ForEachEndingSignal([](int sig) { sigaction(sig, &state.previous[sig], nullptr); });
  sigaction(SIGTSTP, &state.previous[SIGTSTP], nullptr);
  for (int sig : NotedSignals) sigaction(sig, &state.previous[sig], nullptr);
  close(state.pipeRead);
  close(state.pipeWrite);
  close(fd_);
  state.fd = state.pipeRead = state.pipeWrite = -1;
}

int Tty::SignalFd() const {
  return state.pipeRead;
}

bool Tty::AwaitForeground() {
  // Draining is a change of the terminal: the system stops a background job there and
  // starts the call again when the job goes on, so it returns in the foreground, or fails
  // for an orphaned job. A job that ignores SIGTTOU is let through, as the system lets it.
  while (tcdrain(fd_) != 0) {
    if (errno != EINTR) return false;
  }
  return tcgetattr(fd_, &state.saved) == 0;
}

void Tty::SetRestoreSequence(std::string_view bytes) {
  SignalGuard guard;
  size_t length = std::min(bytes.size(), RestoreCapacity);
  std::memcpy(state.restore, bytes.data(), length);
  state.restoreLength = length;
}

bool Tty::EnterRaw() {
  termios raw = state.saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SignalGuard guard;
  if (tcsetattr(fd_, TCSADRAIN, &raw) != 0) return false;
  state.active = 1;
  state.suspended = 0;
  return true;
}

bool Tty::ChangeModes(std::string_view bytes, std::string_view restore) {
  SignalGuard guard;
  bool written = Write(bytes);
  size_t length = std::min(restore.size(), RestoreCapacity);
  std::memcpy(state.restore, restore.data(), length);
  state.restoreLength = length;
  return written;
}

void Tty::SilenceOnRestore() {
  state.consoleTone = 1;
}

void Tty::Restore() {
  {
    // Taken under the guard so that a signal handler does not restore a second time.
    SignalGuard guard;
    if (!state.active) return;
    state.active = 0;
  }
  // Outside it, so that a signal still ends a program whose terminal takes no output.
  SilenceConsoleTone();
  tcsetattr(state.fd, TCSANOW, &state.saved);
  WriteAllRaw(state.fd, state.restore, state.restoreLength);
}

bool Tty::WasSuspended() {
  SignalGuard guard;
  bool suspended = state.suspended != 0;
  state.suspended = 0;
  return suspended;
}

bool Tty::Write(std::string_view bytes) {
  const char* p = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    // A stop in the middle gave the terminal back: the rest of this frame would land
    // on the user's screen. Drop it; the resume redraws everything.
    if (state.suspended) return true;
    ssize_t n = write(fd_, p, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd out{fd_, POLLOUT, 0};
        poll(&out, 1, 100);
        continue;
      }
      return false;
    }
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

void Tty::Size(int& columns, int& rows) const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

Tty::Noted Tty::TakeSignals() {
  // A short read has emptied the pipe: no second read to hear so.
  char bytes[64];
  while (read(state.pipeRead, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes)) {
  }
  SignalGuard guard;
  Noted noted{state.resized != 0, state.continued != 0};
  state.resized = 0;
  state.continued = 0;
  return noted;
}

}  // namespace daltrove
