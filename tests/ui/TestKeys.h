// Helpers shared by the menu and field tests: scripts from lists of keys typed over a
// screen of dots, and the speaker effects of a run told as letters.
#pragma once

#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/headless/Script.h"
#include "tests/support/ToolkitRun.h"

namespace daltrove {

using KeyList = std::vector<KeyPair>;

// A typed character with the scan code of its key.
inline KeyPair CharKey(char ch) {
  return {static_cast<uint8_t>(ch), UsScanOf(ch)};
}

// The keys one after another, the first at 100 ms.
inline Script ScriptOf(const KeyList& keys) {
  Script script;
  script.At(100);
  for (const KeyPair& key : keys) script.Key(key);
  return script;
}

// A run in which the keys are typed over a screen of dots in the blank attribute.
inline RunOptions Typing(const KeyList& keys) {
  RunOptions options;
  options.keys = ScriptOf(keys);
  options.machine.screen = UniformScreen('.', BlankAttr);
  return options;
}

// The sweeps heard, in order: C the key click (800 down to 760 Hz), E the error buzz
// (850 down to 800 Hz), ? anything else. Each sweep ends in silence.
inline std::string Effects(const RunResult& run) {
  auto sweep = [](uint32_t first, uint32_t last) {
    std::vector<uint32_t> hz;
    for (uint32_t f = first; f >= last; --f) hz.push_back(f);
    return hz;
  };
  const std::vector<uint32_t> click = sweep(800, 760);
  const std::vector<uint32_t> error = sweep(850, 800);
  std::string heard;
  std::vector<uint32_t> tones;
  for (const Tone& tone : run.tones) {
    if (tone.hz != 0) {
      tones.push_back(tone.hz);
      continue;
    }
    heard += tones == click ? 'C' : tones == error ? 'E' : '?';
    tones.clear();
  }
  if (!tones.empty()) heard += '?';  // a tone still sounding at the end
  return heard;
}

// A key list printed for a failure message.
inline std::string Describe(const KeyList& keys) {
  std::string text;
  for (const KeyPair& key : keys) {
    if (!text.empty()) text += ' ';
    if (key.ch >= 33 && key.ch < 127) {
      text += static_cast<char>(key.ch);
    } else {
      text += std::to_string(key.ch) + "/" + std::to_string(key.scan);
    }
  }
  return text;
}

}  // namespace daltrove
