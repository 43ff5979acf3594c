// The numbers and control sequences every part of the terminal output writes: a decimal
// number, CSI n followed by its final byte with n left out where it is the default of 1,
// and that sequence's length; and a short sequence built in place, for the candidates the
// renderer weighs before it writes one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace daltrove {

// Appends n in decimal to out (a std::string or a ShortSequence), without the C library's
// formatted output (it is on every path of every frame).
template <typename Out>
void AppendNumber(Out& out, int n) {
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

template <typename Out>
void AppendCsi(Out& out, int n, char final) {
  out += '\x1b';
  out += '[';
  if (n != 1) AppendNumber(out, n);
  out += final;
}

// A control sequence of at most Capacity bytes, built without the heap; what would go past
// its end is left out (no cursor move comes near it).
class ShortSequence {
 public:
  static constexpr size_t Capacity = 32;

  ShortSequence& operator+=(char c) {
    if (size_ < Capacity) text_[size_++] = c;
    return *this;
  }
  ShortSequence& operator+=(const ShortSequence& other) {
    for (size_t i = 0; i < other.size_; ++i) *this += other.text_[i];
    return *this;
  }
  // count copies of c.
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) *this += c;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view View() const { return {text_, size_}; }

 private:
  char text_[Capacity];
  size_t size_ = 0;
};

inline size_t CsiLength(int n) {
  size_t digits = n == 1 ? 0 : n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
  return 3 + digits;
}

}  // namespace daltrove
