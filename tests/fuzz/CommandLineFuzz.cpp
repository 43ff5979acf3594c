// libFuzzer target for the command line: the bytes are the arguments, separated by NUL.
// Arguments are read as getopt_long reads them: with no word that begins with '-' (or
// after "--") every word is the program's, in order; a mistake is one line free of control
// characters once shown; a run's words come from the arguments in their order; the tail
// is a space before each word, cut to the command tail's 127 characters; sound is wanted
// exactly when "/S" or "/s" stands in the tail; and each argument as a message shows it
// is one line free of control characters that reads back as the argument.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Cp437.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text a message shows, with its escapes read back.
std::string Unescaped(std::string_view shown) {
  std::string text;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      text += shown[i];
      continue;
    }
    Check(i + 1 < shown.size());
    char kind = shown[++i];
    if (kind == 'n') {
      text += '\n';
    } else if (kind == 't') {
      text += '\t';
    } else if (kind == 'r') {
      text += '\r';
    } else if (kind == '\\') {
      text += '\\';
    } else {
      Check(kind == 'x' && i + 2 < shown.size());
      int high = Hex(shown[i + 1]);
      int low = Hex(shown[i + 2]);
      Check(high >= 0 && low >= 0);
      text += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return text;
}

// What a terminal could take as a command: C0, DEL, C1 (as UTF-8 or alone), bytes that
// are not UTF-8.
void CheckShowable(std::string_view shown) {
  size_t at = 0;
  while (at < shown.size()) {
    daltrove::Utf8Step step = daltrove::DecodeUtf8(shown, at);
    Check(step.kind == daltrove::Utf8Step::CodePoint);
    char32_t c = step.codePoint;
    Check(c >= 0x20 && !(c >= 0x7F && c < 0xA0));
    at += step.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  size_t from = 0;
  while (from <= bytes.size() && !bytes.empty()) {
    size_t end = bytes.find('\0', from);
    if (end == std::string_view::npos) end = bytes.size();
    arguments.emplace_back(bytes.substr(from, end - from));
    from = end + 1;
  }
  for (daltrove::Executable executable :
       {daltrove::Executable::Terminal, daltrove::Executable::Window}) {
    daltrove::Arguments read = daltrove::ReadArguments(executable, arguments);
    bool plain = true;
    for (const std::string& a : arguments) plain = plain && (a.size() < 2 || a[0] != '-');
    if (plain) {
      Check(read.request == daltrove::HostRequest::Run && read.operands == arguments);
    }
    if (!arguments.empty() && arguments[0] == "--") {
      Check(read.request == daltrove::HostRequest::Run);
      Check(read.operands == std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    if (read.request == daltrove::HostRequest::Mistake) {
      Check(!read.mistake.empty());
      CheckShowable(daltrove::ShownInMessage(read.mistake));
    }
    // The program's words are arguments, in their order.
    size_t next = 0;
    for (const std::string& word : read.operands) {
      while (next < arguments.size() && arguments[next] != word) ++next;
      Check(next < arguments.size());
      ++next;
    }
  }
  std::string whole;
  for (const std::string& a : arguments) whole += ' ' + a;
  std::string tail = daltrove::CommandTail(arguments);
  Check(tail == whole.substr(0, 127));
  bool slashS = false;
  for (size_t i = 0; i + 1 < tail.size(); ++i) {
    slashS = slashS || (tail[i] == '/' && (tail[i + 1] == 'S' || tail[i + 1] == 's'));
  }
  Check(daltrove::WantsSound(tail) == slashS);
  for (const std::string& a : arguments) {
    std::string shown = daltrove::ShownInMessage(a);
    CheckShowable(shown);
    Check(Unescaped(shown) == a);
  }
  return 0;
}
