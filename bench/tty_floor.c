/* The start-up floor: a statically linked program that opens /dev/tty, writes one short
   frame and waits to be ended, as a full-screen program does at the least. */
#include <fcntl.h>
#include <unistd.h>

int main(void) {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 1;
  if (write(fd, "\033[2J\033[Hready", 12) != 12) return 1;
  pause();
  return 0;
}
