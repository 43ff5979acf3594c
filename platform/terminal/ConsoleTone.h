// The Linux console's own tone as the PC speaker, where /S finds no audio device: the
// console programs the same timer with the same divisor as the PC did.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/speaker/Speaker.h"

namespace daltrove {

// The console's tone on the terminal fd; null when fd is no Linux console or the tone
// may not be set there.
std::unique_ptr<Speaker> OpenConsoleTone(int fd);

}  // namespace daltrove
