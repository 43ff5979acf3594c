// The program body: the run time is up; install the hooks, start up, run the category
// bar until Esc, shut down.
#pragma once

namespace daltrove {

void DaltroveMain();

// Puts the application's globals (the colour scheme, the last result, the dialog's
// state) back to their values at program load, so that a second run in one process
// starts as the first did.
void ResetAppState();

}  // namespace daltrove
