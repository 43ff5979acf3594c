// The process entry of the window: --help and --version are answered at once, --convert
// and --list as the terminal program answers them, without a window; --font, --scale and
// --aspect are the window's, and the arguments that are no option become the program
// prefix's command tail as for the terminal; the window host presents a VGA with the
// audio speaker only under /S, and Daltrove runs on it. A font that will not do ends the
// process with status 2 and no window opened; any other failure to start (no display, not
// enough memory) with status 1, each with one line on standard error, written once the
// window is gone, also when memory runs out where nothing can catch it (LastWords). The close
// button ends it with status 0, once the window is gone, as Esc on the bar does; a signal ends it
// as that signal.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Icon.h"
#include "app/OneShot.h"
#include "app/Program.h"
#include "platform/Font.h"
#include "platform/LastWords.h"
#include "platform/Machine.h"
#include "platform/speaker/Speaker.h"
#include "platform/window/EndingSignals.h"
#include "platform/window/FontFile.h"
#include "platform/window/WindowHost.h"

namespace {

constexpr daltrove::Executable Window = daltrove::Executable::Window;
constexpr int BadFontStatus = 2;
constexpr int ClosedStatus = 0;       // the close button, as Esc on the bar
constexpr int WindowIconPixels = 64;  // the icon the window shows of the theme's sizes
// The window's class, the desktop entry's name (daltrove.desktop), so that the desktop
// finds the entry and its icon for the window.
constexpr const char* WindowClass = "daltrove";

// The window host's own part of the usage.
constexpr const char* WindowUsage = R"(
The window's options:
  --font FILE  draw with a PSF font (version 1 or 2, plain or gzip) of 256
               glyphs 8 dots wide in place of the VGA font
  --scale MODE
               whole (the default): the largest whole multiple of the picture
               that fits, every dot the same size; fill: as large as the window
               or the screen allows, the last fraction smoothed
  --aspect SHAPE
               square (the default): square dots, 720x400; 4:3: the picture as
               a PC's monitor showed it, 4:3

The window's own keys, which the program never sees:
  Alt+Enter, F11
               full screen on and off

Environment:
  DISPLAY, WAYLAND_DISPLAY
               the display to open the window on
)";

// Reads the font, opens the window and runs Daltrove in it. A failure to start leaves its
// reason in failure; the window is closed when the host goes, before main reports it.
int Run(const daltrove::Arguments& read, std::string& failure) {
  const std::string& fontPath = read.fontPath;
  daltrove::Font font = daltrove::VgaFont();
  std::string error;
  if (!fontPath.empty() && !daltrove::ReadFontFile(fontPath, font, error)) {
    failure = daltrove::ShownInMessage(fontPath) + ": " + error;
    return BadFontStatus;
  }
  daltrove::Picture icon = daltrove::DaltroveIcon(WindowIconPixels);
  std::unique_ptr<daltrove::WindowHost> host =
      daltrove::WindowHost::Open(font, error, {read.fit, &icon, WindowClass});
  if (!host) {
    failure = "cannot open a window: " + error;
    return daltrove::FailedStatus;
  }
  daltrove::MachineConfig config;
  config.commandTail = daltrove::CommandTail(read.operands);
  config.mode = 3;
  config.adapter = daltrove::Adapter::Vga;
  if (daltrove::WantsSound(config.commandTail)) host->SetSpeaker(daltrove::OpenAudioSpeaker());
  int status = daltrove::RunMachine(*host, config, daltrove::DaltroveMain);
  if (status == daltrove::NoMachineMemory) failure = daltrove::OutOfMemory;
  int signal = host->StoppedBySignal();
  bool closed = host->Closed();
  host.reset();
  if (signal != 0) daltrove::DieOfSignal(signal);
  if (closed) return ClosedStatus;
  return status < 0 ? daltrove::FailedStatus : status;
}

}  // namespace

int main(int argc, char** argv) {
  daltrove::KeepLastWords("daltrove-window");
  daltrove::Arguments read =
      daltrove::ReadArguments(Window, std::vector<std::string>(argv + 1, argv + argc));
  switch (read.request) {
    case daltrove::HostRequest::Help:
      return daltrove::Answer(Window, daltrove::UsageText(Window, WindowUsage));
    case daltrove::HostRequest::Version:
      return daltrove::Answer(Window, daltrove::VersionText(Window));
    case daltrove::HostRequest::Mistake:
      return daltrove::ReportMistake(Window, read.mistake);
    case daltrove::HostRequest::Convert:
    case daltrove::HostRequest::List:
      return daltrove::RunOneShot(Window, read, daltrove::StandardIo());
    case daltrove::HostRequest::Run:
      break;
  }
  std::string failure;
  int status = daltrove::FailedStatus;
  const char* reason = nullptr;
  try {
    status = Run(read, failure);
    if (!failure.empty()) reason = failure.c_str();
  } catch (const std::exception& e) {
    reason = daltrove::ReasonOf(e);
  }
  if (reason != nullptr) std::fprintf(stderr, "daltrove-window: %s\n", reason);
  return status;
}
