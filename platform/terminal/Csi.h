// The numbers and control sequences every part of the terminal output writes: a decimal
// number, CSI n followed by its final byte with n left out where it is the default of 1,
// and that sequence's length.
#pragma once

#include <cstddef>
#include <string>

namespace daltrove {

// Appends n in decimal, without the C library's formatted output (it is on every path of
// every frame).
inline void AppendNumber(std::string& out, int n) {
  if (n < 0) {
    out += '-';
    n = -n;
  }
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

inline void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}

inline size_t CsiLength(int n) {
  size_t digits = n == 1 ? 0 : n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
  return 3 + digits;
}

}  // namespace daltrove
