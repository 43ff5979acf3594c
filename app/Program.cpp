// The program body, in its fixed order: the allocation policy and the fatal-error
// handler, the start-up, the category bar's main loop, the ordinary end.

#include "app/Program.h"

#include "app/CategoryBar.h"
#include "app/Dialog.h"
#include "app/StartUp.h"
#include "ui/FatalError.h"
#include "ui/Toolkit.h"

namespace daltrove {

void DaltroveMain() {
  InstallAllocationPolicy();
  InstallFatalErrorHandler();
  StartUp();
  BuildCategoryMenu();
  RunCategoryMenu();
  ShutDown();
}

void ResetAppState() {
  ResetStartUpState();
  ResetDialogState();
}

void ResetProgramState() {
  ResetToolkitState();
  ResetAppState();
}

}  // namespace daltrove
