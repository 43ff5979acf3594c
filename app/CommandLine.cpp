// The command tail and the sound switch, found as the program finds it.

#include "app/CommandLine.h"

#include "app/StartUp.h"

namespace daltrove {

std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    tail += ' ';
    tail += argument;
  }
  if (tail.size() > CommandTailLimit) tail.resize(CommandTailLimit);
  return tail;
}

bool WantsSound(const std::string& tail) {
  return SubstringPos("/S", UpperCase(tail)) != 0;
}

}  // namespace daltrove
