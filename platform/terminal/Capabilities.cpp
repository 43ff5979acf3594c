// Terminal capabilities: the colour tier from NO_COLOR, COLORTERM, TERM and terminfo,
// whether the terminal can place the cursor at all, and the encodings it takes.

#include "platform/terminal/Capabilities.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace daltrove {

namespace {

constexpr int TerminfoMagic16 = 0432;    // legacy format: 16-bit numbers
constexpr int TerminfoMagic32 = 01036;   // extended number format: 32-bit numbers
constexpr int ColoursIndex = 13;         // "colors" among the numeric capabilities
constexpr off_t EntryLimit = 64 * 1024;  // no compiled entry comes near it

int Short(std::string_view data, size_t at) {
  return static_cast<uint8_t>(data[at]) | static_cast<int8_t>(data[at + 1]) << 8;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The directories ncurses searches, in its order.
std::vector<std::string> TerminfoDirectories() {
  std::vector<std::string> dirs;
  std::string terminfo = Environment("TERMINFO");
  if (!terminfo.empty()) dirs.push_back(terminfo);
  std::string home = Environment("HOME");
  if (!home.empty()) dirs.push_back(home + "/.terminfo");
  std::string list = Environment("TERMINFO_DIRS");
  size_t from = 0;
  while (!list.empty() && from <= list.size()) {
    size_t colon = list.find(':', from);
    if (colon == std::string::npos) colon = list.size();
    if (colon > from) dirs.push_back(list.substr(from, colon - from));
    from = colon + 1;
  }
  for (const char* dir :
       {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"}) {
    dirs.emplace_back(dir);
  }
  return dirs;
}

// The contents of a file that can be an entry: a regular file of at most EntryLimit
// bytes. Anything else, a FIFO or a device say, is no entry; opened without waiting, it
// is never read.
bool ReadEntryFile(const std::string& path, std::string& data) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool entry = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= EntryLimit;
  data.clear();
  while (entry) {
    char chunk[4096];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      entry = n == 0;
      break;
    }
    data.append(chunk, static_cast<size_t>(n));
    entry = data.size() <= static_cast<size_t>(EntryLimit);  // it grew since fstat
  }
  close(fd);
  return entry;
}

// The compiled entry of a terminal; false when there is none.
bool ReadTerminfo(const std::string& term, std::string& data) {
  if (term.empty() || term.find('/') != std::string::npos) return false;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& dir : TerminfoDirectories()) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      if (ReadEntryFile(dir + "/" + sub + "/" + term, data)) return true;
    }
  }
  return false;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The parts of a compiled entry: numbers, string offsets and the string table.
struct EntryLayout {
  size_t booleans = 0;   // where the booleans start, a byte each
  int booleanCount = 0;  // how many
  size_t width = 2;      // bytes of a number: 2, or 4 in the extended number format
  size_t numbers = 0;    // where the numbers start
  int numberCount = 0;   // how many
  size_t strings = 0;    // where the string offsets start, 2 bytes each
  int stringCount = 0;   // how many
  size_t table = 0;      // where the string table starts
  int tableSize = 0;     // its bytes
};

// A guess from the name alone, for a terminal without a terminfo entry here.
int GuessColours(const std::string& term) {
  if (term.find("256col") != std::string::npos) return 256;
  if (term.find("16color") != std::string::npos) return 16;
  for (std::string_view family :
       {"xterm", "screen", "tmux", "rxvt", "putty", "vte", "gnome", "konsole", "alacritty", "kitty",
        "foot", "st", "wezterm", "ansi", "cygwin"}) {
    if (StartsWith(term, family)) return 8;
  }
  return -1;
}

// Where the parts of a compiled entry start; false when it is not one.
bool LayoutOf(std::string_view data, EntryLayout& layout) {
  if (data.size() < 12) return false;
  int magic = Short(data, 0);
  if (magic != TerminfoMagic16 && magic != TerminfoMagic32) return false;
  int namesSize = Short(data, 2);
  int boolCount = Short(data, 4);
  layout.booleans = 12 + static_cast<size_t>(std::max(namesSize, 0));
  layout.booleanCount = boolCount;
  layout.numberCount = Short(data, 6);
  layout.stringCount = Short(data, 8);
  layout.tableSize = Short(data, 10);
  if (namesSize < 0 || boolCount < 0 || layout.numberCount < 0 || layout.stringCount < 0 ||
      layout.tableSize < 0) {
    return false;
  }
  layout.numbers = 12 + static_cast<size_t>(namesSize) + static_cast<size_t>(boolCount);
  if (layout.numbers % 2 != 0) ++layout.numbers;  // the numbers start on an even byte
  layout.width = magic == TerminfoMagic32 ? 4 : 2;
  layout.strings = layout.numbers + static_cast<size_t>(layout.numberCount) * layout.width;
  layout.table = layout.strings + 2 * static_cast<size_t>(layout.stringCount);
  return true;
}

}  // namespace

int TerminfoColoursOf(std::string_view data) {
  EntryLayout layout;
  if (!LayoutOf(data, layout) || layout.numberCount <= ColoursIndex) return -1;
  size_t at = layout.numbers + ColoursIndex * layout.width;
  if (at + layout.width > data.size()) return -1;
  if (layout.width == 2) {
    int value = Short(data, at);
    return value < 0 ? -1 : value;
  }
  int32_t value =
      static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(data[at])) |
                           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 |
                           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3])) << 24);
  return value < 0 ? -1 : value;
}

bool TerminfoHasBoolean(std::string_view data, int index) {
  EntryLayout layout;
  if (!LayoutOf(data, layout) || layout.booleanCount <= index) return false;
  size_t at = layout.booleans + static_cast<size_t>(index);
  return at < data.size() && data[at] == 1;
}

bool TerminfoHasString(std::string_view data, int index) {
  EntryLayout layout;
  if (!LayoutOf(data, layout) || layout.stringCount <= index) return false;
  size_t at = layout.strings + 2 * static_cast<size_t>(index);
  if (at + 2 > data.size()) return false;
  int offset = Short(data, at);  // -1 absent, -2 cancelled
  return offset >= 0 && offset < layout.tableSize &&
         layout.table + static_cast<size_t>(offset) < data.size();
}

bool IsLinuxConsole(const std::string& term) {
  return term == "linux" || StartsWith(term, "linux-");
}

TerminalTraits ReadTerminalTraits() {
  TerminalTraits traits;
  traits.term = Environment("TERM");
  traits.colourTerm = Environment("COLORTERM");
  traits.noColour = !Environment("NO_COLOR").empty();
  std::string entry;
  traits.terminfoFound = ReadTerminfo(traits.term, entry);
  if (traits.terminfoFound) {
    traits.terminfoColours = TerminfoColoursOf(entry);
    traits.terminfoCursorAddress = TerminfoHasString(entry, TerminfoCursorAddress);
    traits.terminfoBackColourErase = TerminfoHasBoolean(entry, TerminfoBackColourErase);
    traits.terminfoEraseChars = TerminfoHasString(entry, TerminfoEraseChars);
  }
  return traits;
}

Encodings ChooseEncodings(const TerminalTraits& traits) {
  Encodings encodings;
  encodings.eraseInColour =
      traits.terminfoFound && traits.terminfoBackColourErase && traits.terminfoEraseChars;
  return encodings;
}

bool CanPlaceCursor(const TerminalTraits& traits) {
  if (traits.term == "dumb") return false;
  return !traits.terminfoFound || traits.terminfoCursorAddress;
}

ColourTier ChooseColourTier(const TerminalTraits& traits) {
  if (traits.noColour) return ColourTier::Monochrome;
  if (traits.term.empty() || traits.term == "dumb") return ColourTier::Monochrome;
  if (IsLinuxConsole(traits.term)) return ColourTier::LinuxConsole;
  if (traits.colourTerm == "truecolor" || traits.colourTerm == "24bit")
    return ColourTier::TrueColour;
  int colours = traits.terminfoFound ? traits.terminfoColours : GuessColours(traits.term);
  if (colours >= 256) return ColourTier::Palette256;
  if (colours >= 16) return ColourTier::Ansi16;
  if (colours >= 8) return ColourTier::Ansi8;
  return ColourTier::Monochrome;
}

}  // namespace daltrove
