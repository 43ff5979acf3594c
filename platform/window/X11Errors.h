// X errors that must not end the window. SDL 2 answers a request for the clipboard it owns
// by writing to the asking client's window (XChangeProperty, then XSendEvent); a client
// that has gone by then (a clipboard manager that gave up, a pasting program that quit)
// makes the X server answer BadWindow, on which Xlib's handler ends the process.
#pragma once

namespace daltrove {

// Once SDL's video runs on X11: BadWindow from those two requests is let pass, every
// other error goes to the handler that was there before. Does nothing on other drivers.
void LetClipboardRepliesToGoneClientsPass();

}  // namespace daltrove
