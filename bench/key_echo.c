/* The latency floor: a program that answers each key with one write of what it read, in
   raw mode on its terminal, so that the driver's own cost of a key and its answer can be
   taken out of the programs' figures. "q" ends it. */
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios raw;
  char bytes[256];
  if (tcgetattr(0, &raw) != 0) return 1;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  if (write(1, "ready", 5) != 5) return 1;
  for (;;) {
    ssize_t n = read(0, bytes, sizeof bytes);
    if (n <= 0 || (n == 1 && bytes[0] == 'q')) return 0;
    if (write(1, bytes, (size_t)n) != n) return 1;
  }
}
