// The Linux console's tone: KIOCSOUND starts the speaker with the PC timer's divisor and
// stops it with 0, which is just what ToneOn and ToneOff ask for.

#include "platform/terminal/ConsoleTone.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "platform/Pit.h"

namespace daltrove {

namespace {

class ConsoleTone final : public Speaker {
 public:
  explicit ConsoleTone(int fd) : fd_(fd) {}
  ~ConsoleTone() override { ToneOff(0); }
  ConsoleTone(const ConsoleTone&) = delete;
  ConsoleTone& operator=(const ConsoleTone&) = delete;

  // The console plays at once: the host calls these as the emulated clock reaches them.
  void ToneOn(uint32_t hz, uint64_t) override {
    ioctl(fd_, KIOCSOUND, hz == 0 ? 0 : PitDivisor(hz));
  }
  void ToneOff(uint64_t) override { ioctl(fd_, KIOCSOUND, 0); }

 private:
  int fd_;  // the console, owned by the terminal host
};

}  // namespace

std::unique_ptr<Speaker> OpenConsoleTone(int fd) {
  if (ioctl(fd, KIOCSOUND, 0) != 0) return nullptr;
  return std::make_unique<ConsoleTone>(fd);
}

}  // namespace daltrove
