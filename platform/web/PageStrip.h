// The strip of PC keys under the screen on a touch screen: each a button named as the key
// is (the name a screen reader gives it), with the face it shows, and the key of the PC's
// keyboard that it presses, through the shared key table.
#pragma once

#include "platform/PcKeyboard.h"

namespace daltrove {

struct StripKey {
  const char* name;  // the button's accessible name: the key's own
  const char* face;  // what the button shows, UTF-8
  PcKey key;         // the key it presses
};

// clang-format off
inline constexpr StripKey PageStripKeys[] = {
//    name         face            key
    { "Esc",       "Esc",          PcKey::Esc       },
    { "F1",        "F1",           PcKey::F1        },
    { "F10",       "F10",          PcKey::F10       },
    { "Home",      "Home",         PcKey::Home      },
    { "End",       "End",          PcKey::End       },
    { "PgUp",      "PgUp",         PcKey::PgUp      },
    { "PgDn",      "PgDn",         PcKey::PgDn      },
    { "Left",      "\xE2\x86\x90", PcKey::Left      },
    { "Up",        "\xE2\x86\x91", PcKey::Up        },
    { "Down",      "\xE2\x86\x93", PcKey::Down      },
    { "Right",     "\xE2\x86\x92", PcKey::Right     },
    { "BackSpace", "\xE2\x8C\xAB", PcKey::Backspace },
    { "Del",       "Del",          PcKey::Delete    },
    { "Enter",     "Enter",        PcKey::Enter     },
};
// clang-format on

}  // namespace daltrove
