// The help screen, shown by F1 everywhere, and the About screen that F1 on it shows;
// both give back the screen exactly as it was.
#pragma once

namespace daltrove {

// Shows the key descriptions until a key; F1 there shows the About screen first. The
// key that closes it is consumed; the cursor is left hidden.
void HelpScreen();
// Draws the About screen over the whole screen and waits at most a minute for a key.
void AboutScreen();

}  // namespace daltrove
