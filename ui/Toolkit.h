// The toolkit as one layer: every global of ui/ put back to its value at program load,
// so that a second run in one process starts as the first did.
#pragma once

namespace daltrove {

// The two saved-area stacks and the user's screen, the window and menu stacks with the
// pending menu key, the sound switch, and the exit chain under the fatal-error handler.
void ResetToolkitState();

}  // namespace daltrove
