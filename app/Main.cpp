// The process entry: the command line becomes the program prefix's command tail, the
// terminal host presents a colour adapter or, where the terminal has no colours, a
// monochrome one, with the audio speaker only under /S, and Daltrove runs on it; its
// exit status is the process's.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/Machine.h"
#include "platform/speaker/Speaker.h"
#include "platform/terminal/TerminalHost.h"

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<daltrove::TerminalHost> host = daltrove::TerminalHost::Open(error);
  if (!host) {
    std::fprintf(stderr, "daltrove: %s\n", error.c_str());
    return 1;
  }
  daltrove::MachineConfig config;
  config.commandTail = daltrove::CommandTail(std::vector<std::string>(argv + 1, argv + argc));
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
  if (status < 0) return 1;  // the terminal went away
  return status;
}
