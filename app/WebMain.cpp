// The page's entry: the address becomes the command tail, the browser host presents a
// colour adapter, with Web Audio only under /S, and Daltrove runs on it. When it ends the
// page offers to start it again, from the state at program load.

#include "app/Program.h"
#include "app/StartUp.h"
#include "platform/Machine.h"
#include "platform/web/WebHost.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

int main() {
  daltrove::WebHost host;
  for (;;) {
    daltrove::MachineConfig config;
    config.commandTail = host.CommandTail();
    if (daltrove::SubstringPos("/S", daltrove::UpperCase(config.commandTail)) != 0) {
      host.EnableSound();
    }
    daltrove::ResetMenuState();
    daltrove::ResetScreenState();
    daltrove::ResetWindowState();
    daltrove::SoundOn = false;
    daltrove::ResetAppState();
    host.BeginRun();
    daltrove::RunMachine(host, config, daltrove::DaltroveMain);
    host.AwaitRestart();
  }
}
