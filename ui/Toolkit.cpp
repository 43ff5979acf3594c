// The toolkit's globals put back, file by file.

#include "ui/Toolkit.h"

#include "ui/FatalError.h"
#include "ui/Keyboard.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Windows.h"

namespace daltrove {

void ResetToolkitState() {
  ResetScreenState();
  ResetWindowState();
  ResetMenuState();
  ResetFatalErrorState();
  SoundOn = false;
}

}  // namespace daltrove
