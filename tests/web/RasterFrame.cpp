// The rasteriser as a command, for the page's tests: reads a frame the page drew (its
// fields as name and value on the first line, every one of them once, its cells in hex on
// the second) and writes the picture the shared rasteriser gives for it, R, G, B, A a
// pixel, so that the canvas can be compared.
//
//   raster_frame FRAME PICTURE

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Rasteriser.h"

namespace {

constexpr const char* FieldNames[] = {"columns",      "rows",       "mode",        "cursorVisible",
                                      "cursorColumn", "cursorRow",  "cursorStart", "cursorEnd",
                                      "phaseText",    "phaseCursor"};

// The first line's fields by name; false unless it holds each of FieldNames once and
// nothing else.
bool ReadFields(const std::string& line, std::map<std::string, int>& fields) {
  std::istringstream in(line);
  std::string name;
  int value = 0;
  while (in >> name >> value) {
    if (!fields.emplace(name, value).second) return false;
  }
  if (!in.eof() || fields.size() != std::size(FieldNames)) return false;
  for (const char* wanted : FieldNames) {
    if (fields.count(wanted) == 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raster_frame FRAME PICTURE\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string line;
  std::string hex;
  std::map<std::string, int> f;
  if (!std::getline(in, line) || !ReadFields(line, f) || !(in >> hex) ||
      hex.size() != static_cast<size_t>(4 * f["columns"] * f["rows"])) {
    std::fprintf(stderr, "raster_frame: %s is not a frame\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> cells(hex.size() / 2);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  daltrove::Frame frame{cells.data(),
                        f["columns"],
                        f["rows"],
                        static_cast<uint8_t>(f["mode"]),
                        f["cursorVisible"] != 0,
                        f["cursorColumn"],
                        f["cursorRow"],
                        static_cast<uint8_t>(f["cursorStart"]),
                        static_cast<uint8_t>(f["cursorEnd"])};
  daltrove::Picture picture;
  daltrove::Rasterise(frame, daltrove::VgaFont(), {f["phaseText"] != 0, f["phaseCursor"] != 0},
                      picture);
  std::vector<uint8_t> rgba(picture.pixels.size() * 4);
  daltrove::ToRgba(picture, rgba.data());
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  return out ? 0 : 1;
}
