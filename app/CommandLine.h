// The process's command line as DOS hands it to the program: the arguments become the
// program prefix's command tail, in which the program finds its switches.
#pragma once

#include <string>
#include <vector>

namespace daltrove {

constexpr size_t CommandTailLimit = 127;

// As DOS stores it: a space, then the arguments separated by single spaces, cut at 127.
std::string CommandTail(const std::vector<std::string>& arguments);
// The program will play sound (/S anywhere in the tail, either case), so a speaker is due.
bool WantsSound(const std::string& tail);

}  // namespace daltrove
