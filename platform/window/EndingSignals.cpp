// The ending signals' thread: it waits in sigwait, notes the signal and pushes an SDL
// event, under a lock that the host holds while it starts or stops SDL's events.

#include "platform/window/EndingSignals.h"

#include <SDL_events.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace daltrove {

namespace {

constexpr int Watched[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> noted{0};
std::mutex wakeLock;
bool wakeSdl = false;  // under wakeLock

sigset_t WatchedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : Watched) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    if (now.sa_handler != SIG_IGN) sigaddset(&set, sig);
  }
  return set;
}

void Watch(sigset_t set) {
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    int none = 0;
    noted.compare_exchange_strong(none, sig);
    std::lock_guard<std::mutex> guard(wakeLock);
    if (!wakeSdl) continue;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = SignalEventCode;
    SDL_PushEvent(&event);
  }
}

}  // namespace

void WatchEndingSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    sigset_t set = WatchedSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(Watch, set).detach();
  });
}

void WakeOnSignal(bool wake) {
  std::lock_guard<std::mutex> guard(wakeLock);
  wakeSdl = wake;
}

int EndingSignal() {
  return noted.load();
}

void DieOfSignal(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  std::abort();  // not reached: the default action of every watched signal ends the process
}

}  // namespace daltrove
