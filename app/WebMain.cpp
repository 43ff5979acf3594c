// The page's entry: the address becomes the command tail, the browser host presents a
// colour adapter, with Web Audio only under /S, and Daltrove runs on it. When it ends the
// page offers to start it again, from the state at program load.

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/Machine.h"
#include "platform/web/WebHost.h"

int main() {
  daltrove::WebHost host;
  for (;;) {
    daltrove::MachineConfig config;
    config.commandTail = host.CommandTail();
    if (daltrove::WantsSound(config.commandTail)) host.EnableSound();
    daltrove::ResetProgramState();
    host.BeginRun();
    daltrove::RunMachine(host, config, daltrove::DaltroveMain);
    host.AwaitRestart();
  }
}
