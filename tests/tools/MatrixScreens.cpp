// The screens the terminal matrix expects (tests/terminal/matrix/): one session of keys
// played on the headless host, and at each checkpoint the whole screen printed as text,
// every cell with its CP437 code, its attribute and the code point the terminal host
// draws for it, the cursor, and the keys that lead there from the checkpoint before.
//
//     matrix_screens
//
// The format, one record per line:
//     palette RRGGBB x16              the CGA colours, by attribute number
//     checkpoint NAME                 a screen starts
//     after MS                        wait this long after the previous screen, then
//     keys KEY...                     type these: one character, or Space Enter F1 F10
//     cursor VISIBLE COLUMN ROW START END SHAPE   0-based place; SHAPE block or underline
//     row CCAAUUUU x80                25 of them: code, attribute, code point, in hex
//     end

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "app/StartUp.h"
#include "platform/Cp437.h"
#include "platform/Display.h"
#include "platform/Machine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/Script.h"

namespace daltrove {

namespace {

// The keys a checkpoint names besides typed characters, with their keystrokes.
struct NamedKey {
  std::string_view name;
  KeyPair pair;
};
constexpr NamedKey NamedKeys[] = {
    {"Space", PlainPair(PcKey::Space)},
    {"Enter", stroke::Enter},
    {"F1", stroke::F1},
    {"F10", stroke::F10},
};

struct Checkpoint {
  const char* name;
  uint64_t afterMs;                // the pause before its keys, from the screen before
  const char* keys;                // what is typed to get here from the screen before: key
                                   // names, and other words typed a character at a time
  std::vector<const char*> shows;  // texts the screen must show, so that a wrong script fails
  bool timed;                      // a box that closes by itself: looked at while it stands
};

// The title box ignores keys for its guarded seconds. From the bar: Enter opens Length; n is
// the hot key of "Inch <-> cm" and Enter chooses Imperial to Metric, so that the empty
// entry field waits with the cursor on a blank; 12 is converted; then a value whose
// result (123457648940) has more digits than the entry field holds, which F10 recalls
// with its blinking warning; F1 closes the warning and F1 again opens help.
std::vector<Checkpoint> Checkpoints() {
  return {
      {"title", 0, "", {"Daltrove"}, true},
      {"bar", TitleGuardMs + 500, "Space", {"Length", "Fuel use"}, false},
      {"pull-down", 500, "Enter", {"Inch"}, false},
      {"entry", 500, "n Enter", {"Enter Inch(es)", "F10 - recall last result"}, false},
      {"dialog", 500, "12 Enter", {"30.48 Centimetre(s)"}, false},
      {"warning",
       500,
       "48605373600 Enter F10",
       {"Warning, last result too long, accuracy lost"},
       true},
      {"help", 500, "F1 F1", {"Navigate the menus."}, false},
  };
}

// A box that closes by itself (the title box after 12 s, the warning after 60 s) is looked
// at this long after the last key, well inside its time; any other screen once the
// program waits for the next key.
constexpr uint64_t TimedLookMs = 2500;
constexpr uint64_t SessionLimitMs = 10 * 60 * 1000;

// Adds the keys of a checkpoint to the script; gives their names one key each.
std::vector<std::string> AddKeys(Script& script, std::string_view keys) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < keys.size()) {
    size_t space = keys.find(' ', at);
    if (space == std::string_view::npos) space = keys.size();
    std::string_view word = keys.substr(at, space - at);
    at = space + 1;
    const NamedKey* named = nullptr;
    for (const NamedKey& key : NamedKeys) {
      if (key.name == word) named = &key;
    }
    if (named != nullptr) {
      script.Key(named->pair);
      names.emplace_back(word);
      continue;
    }
    for (char ch : word) {
      script.Key(ch);
      names.emplace_back(1, ch);
    }
  }
  return names;
}

std::string ScreenText(const Frame& frame) {
  std::string text;
  for (int i = 0; i < frame.columns * frame.rows; ++i)
    text += static_cast<char>(frame.cells[2 * i]);
  return text;
}

void Print(const char* name, uint64_t afterMs, const std::vector<std::string>& keys,
           const Frame& frame) {
  std::printf("checkpoint %s\nafter %llu\nkeys", name, static_cast<unsigned long long>(afterMs));
  for (const std::string& key : keys) std::printf(" %s", key.c_str());
  // A cursor that starts in the lower half of the character cell is an underline.
  int cellLines = frame.mode == 7 ? 14 : 8;
  bool underline = frame.cursorStart <= frame.cursorEnd && frame.cursorStart >= cellLines / 2;
  std::printf("\ncursor %d %d %d %d %d %s\n", frame.cursorVisible ? 1 : 0, frame.cursorColumn,
              frame.cursorRow, frame.cursorStart, frame.cursorEnd,
              underline ? "underline" : "block");
  for (int row = 0; row < frame.rows; ++row) {
    std::printf("row");
    for (int column = 0; column < frame.columns; ++column) {
      const uint8_t* cell = frame.cells + 2 * (row * frame.columns + column);
      std::printf(" %02x%02x%04x", cell[0], cell[1],
                  static_cast<unsigned>(Cp437ToUnicode[cell[0]]));
    }
    std::printf("\n");
  }
  std::printf("end\n");
}

}  // namespace

}  // namespace daltrove

int main() {
  using namespace daltrove;
  std::printf("palette");
  for (const Rgb& c : CgaPalette) std::printf(" %02x%02x%02x", c.r, c.g, c.b);
  std::printf("\n");
  // Each checkpoint is a run from power-on with every key up to it, so that its screen is
  // the one the program waits on.
  Script script;
  for (const Checkpoint& point : Checkpoints()) {
    script.After(point.afterMs);
    std::vector<std::string> keys = AddKeys(script, point.keys);
    ResetProgramState();
    uint64_t lastKeyUs = script.Events().empty() ? 0 : script.Events().back().atUs;
    HeadlessHost host(script, point.timed ? lastKeyUs + TimedLookMs * 1000 : SessionLimitMs * 1000);
    RunMachine(host, MachineConfig{}, DaltroveMain);
    StopReason expected = point.timed ? StopReason::TimeLimit : StopReason::ScriptOver;
    if (host.Reason() != expected) {
      std::fprintf(stderr, "matrix_screens: %s: the run stopped %s\n", point.name,
                   host.Reason() == StopReason::Exited ? "with the program's end"
                   : point.timed                       ? "waiting for a key, the box closed"
                                                       : "at the time limit, hung");
      return 1;
    }
    const Frame& frame = host.Final();
    std::string text = ScreenText(frame);
    for (const char* shown : point.shows) {
      if (text.find(shown) == std::string::npos) {
        std::fprintf(stderr, "matrix_screens: %s: the screen does not show \"%s\"\n", point.name,
                     shown);
        return 1;
      }
    }
    Print(point.name, point.afterMs, keys, frame);
  }
  return 0;
}
