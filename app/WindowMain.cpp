// The process entry of the window: --help and --version are answered at once; --font
// FILE is taken out of the command line, the rest becomes the program prefix's command
// tail as for the terminal; the window host presents a VGA with the audio speaker only
// under /S, and Daltrove runs on it. A font that will not do ends the process with status
// 2 and no window opened; any other failure to start (no display, not enough memory) with
// status 1, each with one line on standard error, written once the window is gone, also
// when memory runs out where nothing can catch it (LastWords). The close button ends it
// as closing a terminal's window ends the terminal's program (its hangup, 129); a signal
// ends it as that signal.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/Font.h"
#include "platform/LastWords.h"
#include "platform/Machine.h"
#include "platform/speaker/Speaker.h"
#include "platform/window/EndingSignals.h"
#include "platform/window/FontFile.h"
#include "platform/window/WindowHost.h"

namespace {

constexpr int BadFontStatus = 2;
constexpr int ClosedStatus = 128 + 1;  // SIGHUP's status, as the shell reports it

// The window host's own part of the usage.
constexpr const char* WindowUsage = R"(
Options:
  --font FILE  draw with a PSF font (version 1 or 2, plain or gzip) of 256 glyphs
               8 dots wide in place of the VGA font

The window's own key, which the program never sees:
  Alt+Enter    full screen on and off

Environment:
  DISPLAY, WAYLAND_DISPLAY
               the display to open the window on
)";

// Reads the font, opens the window and runs Daltrove in it. A failure to start leaves its
// reason in failure; the window is closed when the host goes, before main reports it.
int Run(int argc, char** argv, std::string& failure) {
  std::vector<std::string> arguments;
  std::string fontPath;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument != "--font") {
      arguments.push_back(argument);
      continue;
    }
    // An empty name is no file either.
    if (i + 1 == argc || argv[i + 1][0] == '\0') {
      failure = "--font needs a PSF font file";
      return BadFontStatus;
    }
    fontPath = argv[++i];
  }
  daltrove::Font font = daltrove::VgaFont();
  std::string error;
  if (!fontPath.empty() && !daltrove::ReadFontFile(fontPath, font, error)) {
    failure = daltrove::ShownInMessage(fontPath) + ": " + error;
    return BadFontStatus;
  }
  std::unique_ptr<daltrove::WindowHost> host = daltrove::WindowHost::Open(font, error);
  if (!host) {
    failure = "cannot open a window: " + error;
    return daltrove::FailedStatus;
  }
  daltrove::MachineConfig config;
  config.commandTail = daltrove::CommandTail(arguments);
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
  switch (daltrove::HostRequestOf(std::vector<std::string>(argv + 1, argv + argc))) {
    case daltrove::HostRequest::Help:
      std::fputs(daltrove::UsageText("daltrove-window", " [--font FILE]", WindowUsage).c_str(),
                 stdout);
      return 0;
    case daltrove::HostRequest::Version:
      std::fputs(daltrove::VersionText("daltrove-window").c_str(), stdout);
      return 0;
    case daltrove::HostRequest::Run:
      break;
  }
  std::string failure;
  int status = daltrove::FailedStatus;
  const char* reason = nullptr;
  try {
    status = Run(argc, argv, failure);
    if (!failure.empty()) reason = failure.c_str();
  } catch (const std::exception& e) {
    reason = daltrove::ReasonOf(e);
  }
  if (reason != nullptr) std::fprintf(stderr, "daltrove-window: %s\n", reason);
  return status;
}
