// The rasteriser as a command, for the page's tests: reads a frame the page drew (its
// numbers on the first line, its cells in hex on the second) and writes the picture the
// shared rasteriser gives for it, R, G, B, A a pixel, so that the canvas can be compared.
//
//   raster_frame FRAME PICTURE

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Rasteriser.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raster_frame FRAME PICTURE\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  int columns = 0, rows = 0, mode = 0, cursorVisible = 0, cursorColumn = 0, cursorRow = 0;
  int cursorStart = 0, cursorEnd = 0, text = 0, cursor = 0;
  std::string hex;
  if (!(in >> columns >> rows >> mode >> cursorVisible >> cursorColumn >> cursorRow >>
        cursorStart >> cursorEnd >> text >> cursor >> hex) ||
      hex.size() != static_cast<size_t>(4 * columns * rows)) {
    std::fprintf(stderr, "raster_frame: %s is not a frame\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> cells(hex.size() / 2);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  daltrove::Frame frame{cells.data(),
                        columns,
                        rows,
                        static_cast<uint8_t>(mode),
                        cursorVisible != 0,
                        cursorColumn,
                        cursorRow,
                        static_cast<uint8_t>(cursorStart),
                        static_cast<uint8_t>(cursorEnd)};
  daltrove::Picture picture;
  daltrove::Rasterise(frame, daltrove::VgaFont(), {text != 0, cursor != 0}, picture);
  std::vector<uint8_t> rgba(picture.pixels.size() * 4);
  daltrove::ToRgba(picture, rgba.data());
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  return out ? 0 : 1;
}
