// daltrove-window as a process of its own: no display, too little memory, fonts that will
// not do (refused before any window opens), and the ending signals, under SDL's dummy
// video driver.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/window/Child.h"

namespace daltrove {
namespace {

const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

size_t Lines(const std::string& text) {
  size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  return lines;
}

TEST(WindowProcess, WithoutADisplayOneLineAndStatus1) {
  const struct {
    const char* what;
    std::vector<std::string> env;
    std::string line;  // the start of the line on standard error
  } cases[] = {
      {"no display variables", NoDisplay,
       "daltrove-window: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not "
       "set)\n"},
      {"a display no server answers for",
       {"DISPLAY=:4711", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
       "daltrove-window: cannot open a window: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Child child({DALTROVE_WINDOW_EXE}, c.env);
    ASSERT_TRUE(child.Wait(10'000)) << "still running";
    EXPECT_EQ(child.Status(), 1);
    EXPECT_EQ(child.Stderr().substr(0, c.line.size()), c.line);
    EXPECT_EQ(Lines(child.Stderr()), 1u) << child.Stderr();
    EXPECT_EQ(child.Stdout(), "");
  }
}

// What the loader does when it cannot map the program and its libraries or set up the
// first thread: status 127 and its one message, which is not the program's, or SIGSEGV
// with nothing written (glibc's loader, when it has no memory for the thread's TLS).
bool LoaderRefusal(const Child& child) {
  std::string error = child.Stderr();
  if (child.Signalled() == SIGSEGV) return error.empty();
  return child.Status() == 127 && Lines(error) == 1 && error.rfind("daltrove-window: ", 0) != 0;
}

// One run per 64 KiB from a limit too low to load the program up to the first at which it
// runs. Below the limit at which its code first runs the loader refuses it; from there on
// every run ends with status 1 and the one line "daltrove-window: not enough memory",
// whether memory ran out in the program, in SDL (its "Out of memory"), in starting a
// thread (std::system_error) or in the C++ run time itself (no memory for the exception:
// std::terminate). The run time's own abort is never seen. Measured on Debian 12 (x86-64)
// with SDL's dummy video driver, in steps of 4 KiB: the loader refuses the Debug build up
// to 23,308 KiB (SDL and some 40 libraries are mapped before the program's code runs), the
// line comes from the next step, and the window runs from about 34.6 MiB; the Release
// build's are some 100 KiB lower.
TEST(WindowProcess, TooLittleMemoryIsOneLineAndStatus1) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a sanitized build cannot run under ulimit -v: its shadow memory is larger";
#endif
  int failures = 0;
  int refusedKiB = 0;
  int ranKiB = 0;
  for (int kilobytes = 1024; kilobytes <= 256 * 1024; kilobytes += 64) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes));
    Child child({"/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\"",
                 DALTROVE_WINDOW_EXE},
                {"SDL_VIDEODRIVER=dummy"});
    // A run that starts waits at the title box until it is killed.
    if (!child.Wait(1'500)) {
      ranKiB = kilobytes;
      break;
    }
    std::string error = child.Stderr();
    EXPECT_EQ(error.find("terminate called"), std::string::npos) << error;
    EXPECT_NE(child.Signalled(), SIGABRT) << error;
    if (failures == 0 && LoaderRefusal(child)) {
      refusedKiB = kilobytes;
      continue;
    }
    EXPECT_EQ(error, "daltrove-window: not enough memory\n");
    EXPECT_EQ(child.Status(), 1) << error;
    EXPECT_EQ(Lines(error), 1u) << error;
    ++failures;
  }
  EXPECT_NE(ranKiB, 0) << "it did not run even with 256 MB";
  EXPECT_GT(refusedKiB, 0) << "no limit was too low for the loader";
  EXPECT_GT(failures, 0) << "no limit let it start and then fail";
  std::printf("the loader refuses up to %d KiB, the line from %d KiB, it runs at %d KiB\n",
              refusedKiB, refusedKiB + 64, ranKiB);
}

TEST(WindowProcess, AFontThatWillNotDoEndsWithStatus2BeforeAnyWindow) {
  // A folder of this test's own, so that another build's run beside it shares no file.
  std::string dir = ::testing::TempDir() + "daltrove-fonts-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  dir += "/";
  std::ofstream(dir + "not-a-font") << "hello, world\n";
  std::ofstream(dir + "cut-short.psf", std::ios::binary)
      << std::string("\x36\x04\x00\x10", 4) << std::string(100, 'x');
  std::ofstream(dir + "too-large.psf", std::ios::binary) << std::string((1 << 20) + 1, 'x');
  std::ofstream(dir + "name\nwith\x1b[2Jcontrols", std::ios::binary) << "hello, world\n";
  // A PSF2 header that gives its size as 31 bytes, glyphs enough after it.
  std::ofstream(dir + "header-31.psf", std::ios::binary)
      << std::string("\x72\xb5\x4a\x86\0\0\0\0\x1f\0\0\0\0\0\0\0", 16)
      << std::string("\0\x01\0\0\x10\0\0\0\x10\0\0\0\x08\0\0\0", 16) << std::string(4096, 'x');
  std::string bomb = dir + "bomb.psf.gz";
  ASSERT_EQ(RunForOutput({"/bin/sh", "-c", "head -c 16777216 /dev/zero | gzip -c > \"$0\"", bomb}),
            "");
  struct stat packed {};
  ASSERT_EQ(stat(bomb.c_str(), &packed), 0);
  ASSERT_GT(packed.st_size, 0);
  std::string fifo = dir + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A pipe that never closes: the test keeps its writing end open, and the child has it too.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::string pipePath = "/dev/fd/" + std::to_string(pipeEnds[0]);
  const struct {
    std::vector<std::string> argv;
    std::string line;
  } cases[] = {
      {{"--font", dir + "not-a-font"}, "daltrove-window: " + dir + "not-a-font: not a PSF font\n"},
      {{"/S", "--font", dir + "cut-short.psf"},
       "daltrove-window: " + dir + "cut-short.psf: the font file is cut short\n"},
      {{"--font", dir + "no-such-font"},
       "daltrove-window: " + dir + "no-such-font: No such file or directory\n"},
      {{"--font"},
       "daltrove-window: option '--font' requires an argument; try 'daltrove-window --help'\n"},
      {{"--font=" + dir + "not-a-font", "/S"},
       "daltrove-window: " + dir + "not-a-font: not a PSF font\n"},
      {{"--font", ""},
       "daltrove-window: --font needs a PSF font file; try 'daltrove-window --help'\n"},
      {{"--font=", "/S"},
       "daltrove-window: --font needs a PSF font file; try 'daltrove-window --help'\n"},
      {{"--font", fifo}, "daltrove-window: " + fifo + ": not a regular file\n"},
      {{"--font", pipePath}, "daltrove-window: " + pipePath + ": not a regular file\n"},
      {{"--font", "/dev/zero"}, "daltrove-window: /dev/zero: not a regular file\n"},
      {{"--font", dir}, "daltrove-window: " + dir + ": Is a directory\n"},
      {{"--font", dir + "too-large.psf"},
       "daltrove-window: " + dir + "too-large.psf: the font file is larger than 1024 KiB\n"},
      {{"--font", bomb},
       "daltrove-window: " + bomb + ": the font file's gzip data unpacks to more than 1024 KiB\n"},
      {{"--font", dir + "header-31.psf"},
       "daltrove-window: " + dir +
           "header-31.psf: the font file's header is 31 bytes, less than 32\n"},
      {{"--font", dir + "name\nwith\x1b[2Jcontrols"},
       "daltrove-window: " + dir + "name\\nwith\\x1B[2Jcontrols: not a PSF font\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.back());
    std::vector<std::string> argv{DALTROVE_WINDOW_EXE};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    // No display either: the font is refused first, so the status is 2, not 1.
    Child child(argv, NoDisplay);
    ASSERT_TRUE(child.Wait(10'000)) << "still running";
    EXPECT_EQ(child.Status(), 2);
    EXPECT_EQ(child.Stderr(), c.line);
    EXPECT_EQ(Lines(child.Stderr()), 1u);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  std::filesystem::remove_all(dir);
}

TEST(WindowProcess, AnEndingSignalEndsItAsThatSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    Child child({DALTROVE_WINDOW_EXE, "--font", DALTROVE_VGA_FONT}, {"SDL_VIDEODRIVER=dummy"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(child.Running()) << child.Stderr();
    child.Signal(sig);
    ASSERT_TRUE(child.Wait(5'000)) << "the signal did not end it";
    EXPECT_EQ(child.Signalled(), sig);
    EXPECT_EQ(child.Stderr(), "");
  }
}

}  // namespace
}  // namespace daltrove
