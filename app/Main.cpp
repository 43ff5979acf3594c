// The terminal program's entry: --help and --version are answered at once, and --convert
// and --list without the terminal; otherwise the arguments that are no option become the
// program prefix's command tail, the terminal host presents a
// colour adapter or, where the terminal has no colours, a monochrome one, with the audio
// speaker only under /S, and Daltrove runs on it; its exit status is the process's. A
// failure to start is one line on standard error, written once the terminal is given
// back, and status 1, also when memory runs out where nothing can catch it (LastWords).

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/OneShot.h"
#include "app/Program.h"
#include "platform/LastWords.h"
#include "platform/Machine.h"
#include "platform/speaker/Speaker.h"
#include "platform/terminal/TerminalHost.h"

namespace {

// The terminal host's own part of the usage.
constexpr const char* TerminalUsage = R"(
Environment:
  TERM         the terminal's type; its terminfo entry tells the colours
  COLORTERM    truecolor or 24bit: the exact CGA colours
  NO_COLOR     set and not empty: no colours, the black-and-white scheme
)";

// Opens the terminal and runs Daltrove on it. A failure to start leaves its reason in
// failure; the terminal is given back when the host goes, before main reports it.
int Run(const std::vector<std::string>& arguments, std::string& failure) {
  std::unique_ptr<daltrove::TerminalHost> host = daltrove::TerminalHost::Open(failure);
  if (!host) return daltrove::FailedStatus;
  daltrove::MachineConfig config;
  config.commandTail = daltrove::CommandTail(arguments);
  // Audio is opened only when the program will play it, found as the program finds "/S".
  // Without an audio device the Linux console's own tone serves.
  if (daltrove::WantsSound(config.commandTail)) {
    std::unique_ptr<daltrove::Speaker> speaker = daltrove::OpenAudioSpeaker();
    if (!speaker) speaker = host->ConsoleTone();
    host->SetSpeaker(std::move(speaker));
  }
  if (host->Monochrome()) {
    config.mode = 7;
    config.adapter = daltrove::Adapter::Mda;
  } else {
    config.mode = 3;
    config.adapter = daltrove::Adapter::Vga;
  }
  int status = daltrove::RunMachine(*host, config, daltrove::DaltroveMain);
  if (status == daltrove::NoMachineMemory) failure = daltrove::OutOfMemory;
  if (status < 0) return daltrove::FailedStatus;  // the terminal went away
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  daltrove::KeepLastWords("daltrove");
  constexpr daltrove::Executable Terminal = daltrove::Executable::Terminal;
  daltrove::Arguments read =
      daltrove::ReadArguments(Terminal, std::vector<std::string>(argv + 1, argv + argc));
  switch (read.request) {
    case daltrove::HostRequest::Help:
      return daltrove::Answer(Terminal, daltrove::UsageText(Terminal, TerminalUsage));
    case daltrove::HostRequest::Version:
      return daltrove::Answer(Terminal, daltrove::VersionText(Terminal));
    case daltrove::HostRequest::Mistake:
      return daltrove::ReportMistake(Terminal, read.mistake);
    case daltrove::HostRequest::Convert:
    case daltrove::HostRequest::List:
      return daltrove::RunOneShot(Terminal, read, daltrove::StandardIo());
    case daltrove::HostRequest::Run:
      break;
  }
  std::string failure;
  int status = daltrove::FailedStatus;
  const char* reason = nullptr;
  try {
    status = Run(read.operands, failure);
    if (!failure.empty()) reason = failure.c_str();
  } catch (const std::exception& e) {
    reason = daltrove::ReasonOf(e);
  }
  if (reason == nullptr) return status;
  std::fprintf(stderr, "daltrove: %s\n", reason);
  return daltrove::FailedStatus;
}
