// A small program on the terminal host for the end-to-end tests, independent of the
// application: a few lines of glyphs, colours and a blinking word, then every key shown as
// its BIOS pair with the keyboard flag bytes. Esc ends it (status 0), "x" with status 3,
// "f" raises fault 230 (the error box stays after the end), "w" waits with WaitKey, which
// Shift alone ends.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Bios.h"
#include "platform/Console.h"
#include "platform/Exit.h"
#include "platform/Machine.h"
#include "platform/terminal/TerminalHost.h"
#include "ui/FatalError.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"

namespace daltrove {
namespace {

std::string Hex(unsigned value, int digits) {
  char text[12];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

void ShowFlags() {
  WriteAt("FLAGS " + Hex(PeekWord(BiosDataSeg, KbFlags1), 4), 1, 9, 0x07);
}

void Probe() {
  InstallAllocationPolicy();
  InstallFatalErrorHandler();
  uint8_t text = VideoSegment() == MonoVideoSeg ? 0x0F : 0x1F;
  WriteAt("PROBE READY", 1, 1, text);
  WriteAt("\035\021\260\001\177", 1, 3, 0x4E);
  WriteAt("BLINK", 1, 5, 0x8E);
  ShowFlags();
  int count = 0;
  for (;;) {
    WaitForInput();
    ShowFlags();
    while (BiosKeyWaiting()) {
      KeyPair key = BiosReadKey();
      ++count;
      WriteAt(
          "KEY " + std::to_string(count) + " " + Hex(key.ch, 2) + " " + Hex(key.scan, 2) + "   ", 1,
          7, 0x07);
      if (key.ch == 0x1B) Halt(0);
      if (key.ch == 'x') Halt(3);
      if (key.ch == 'f') RaiseFault(230);
      if (key.ch == 'w') {
        WriteAt("WAITING   ", 1, 11, 0x07);
        KeyCode result = WaitKey(nullptr);
        WriteAt("WAITKEY " + std::to_string(result) + "   ", 1, 11, 0x07);
      }
    }
  }
}

}  // namespace
}  // namespace daltrove

int main() {
  std::string error;
  std::unique_ptr<daltrove::TerminalHost> host = daltrove::TerminalHost::Open(error);
  if (!host) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  daltrove::MachineConfig config;
  if (host->Monochrome()) {
    config.mode = 7;
    config.adapter = daltrove::Adapter::Mda;
  }
  int status = daltrove::RunMachine(*host, config, daltrove::Probe);
  return status < 0 ? 1 : status;
}
