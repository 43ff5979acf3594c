// The program body: the run time is up; install the hooks, start up, run the category
// bar until Esc, shut down.
#pragma once

namespace daltrove {

void DaltroveMain();

// Puts the application's globals (the colour scheme, the last result, the dialog's
// state) back to their values at program load, so that a second run in one process
// starts as the first did.
void ResetAppState();
// Every global of the program, the toolkit's included, as at program load: a new run in
// the same process (the page's restart, a test, a tool) starts as the first did.
void ResetProgramState();

}  // namespace daltrove
