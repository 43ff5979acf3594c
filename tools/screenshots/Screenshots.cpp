// The screenshots of the README and the desktop's icons: Daltrove run on the headless host
// through scripted sessions, each stopped where it shows one screen, that screen drawn by
// the rasteriser with the VGA font (blinking text and the cursor shown) and written as a
// PNG; the icon (app/Icon) at each size of the icon theme, as icon-SIZE.png.
//
//     daltrove-screenshots DIR

#include <cstdio>
#include <string>
#include <vector>

#include "app/Icon.h"
#include "app/Program.h"
#include "app/StartUp.h"
#include "platform/Machine.h"
#include "platform/Rasteriser.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/Script.h"
#include "tools/screenshots/PngPicture.h"

namespace daltrove {

namespace {

using namespace stroke;

// The title box ignores keys for its guarded first seconds.
Script Bar() {
  return Script{}.At(TitleGuardMs + 500).Key(' ');
}

// The dialog of a pair of the Length pull-down (row 3: inches and millimetres, row 4:
// inches and centimetres), Imperial to Metric.
Script LengthDialog(int row) {
  Script keys = Bar().Key(Enter);
  for (int i = 1; i < row; ++i) keys.Key(Down);
  return keys.Key(Enter).Key(Enter);
}

struct Shot {
  const char* file;
  Script keys;
  uint64_t stopMs;       // the moment the screen is taken, if the script does not end first
  const char* switches;  // the command tail
  std::vector<const char*> shows;  // texts the screen must show, so that a wrong screen fails
};

std::vector<Shot> Shots() {
  return {
      {"title.png", Script{}, 2500, "", {"Daltrove"}},
      {"pull-down.png", Bar().Key(Enter).Keys({Down, Down, Down}), 60000, "", {"Inch"}},
      {"dialog.png", LengthDialog(4).Type("12").Key(Enter), 60000, "", {"30.48 Centimetre(s)"}},
      {"warning.png",
       LengthDialog(3).Type("4860537360").Key(Enter).Key(F10),
       60000,
       "",
       {"Warning, last result too long, accuracy lost"}},
      {"help.png", Bar().Key(F1), 60000, "", {"Navigate the menus."}},
      {"about.png", Bar().Key(F1).After(1000).Key(F1), 60000, "", {"Daltrove v1.12c"}},
      {"black-and-white.png",
       LengthDialog(4).Type("12").Key(Enter),
       60000,
       " /B",
       {"30.48 Centimetre(s)"}},
  };
}

std::string ScreenText(const Frame& frame) {
  std::string text;
  for (int i = 0; i < frame.columns * frame.rows; ++i)
    text += static_cast<char>(frame.cells[2 * i]);
  return text;
}

bool Write(const Picture& picture, const std::string& path) {
  std::string error;
  if (WritePng(picture, path, error)) return true;
  std::fprintf(stderr, "daltrove-screenshots: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool Take(const Shot& shot, const std::string& directory) {
  ResetProgramState();
  HeadlessHost host(shot.keys, shot.stopMs * 1000);
  MachineConfig config;
  config.commandTail = shot.switches;
  RunMachine(host, config, DaltroveMain);
  const Frame& frame = host.Final();
  std::string text = ScreenText(frame);
  for (const char* expected : shot.shows) {
    if (text.find(expected) == std::string::npos) {
      std::fprintf(stderr, "daltrove-screenshots: %s: the screen does not show \"%s\"\n", shot.file,
                   expected);
      return false;
    }
  }
  Picture picture;
  Rasterise(frame, VgaFont(), {true, true}, picture);
  return Write(picture, directory + "/" + shot.file);
}

}  // namespace

}  // namespace daltrove

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: daltrove-screenshots DIR\n");
    return 2;
  }
  bool all = true;
  for (const daltrove::Shot& shot : daltrove::Shots()) all = daltrove::Take(shot, argv[1]) && all;
  for (int pixels : daltrove::IconSizes) {
    std::string path = std::string(argv[1]) + "/icon-" + std::to_string(pixels) + ".png";
    all = daltrove::Write(daltrove::DaltroveIcon(pixels), path) && all;
  }
  return all ? 0 : 1;
}
