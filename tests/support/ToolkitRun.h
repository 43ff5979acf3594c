// Runs a program of the toolkit on the headless host: the toolkit's globals as at program
// load first, and afterwards, besides the screen, what was left on its four stacks.
#pragma once

#include <functional>

#include "tests/support/Harness.h"

namespace daltrove {

struct ToolkitResult : RunResult {
  bool runStackEmpty;  // the four stacks of the toolkit at the end
  bool blockStackEmpty;
  bool windowStackEmpty;
  bool menuStackEmpty;

  bool StacksEmpty() const;
};

// Runs program from power-on with every global of the toolkit as at program load.
ToolkitResult RunToolkit(const RunOptions& options, const std::function<void()>& program);

}  // namespace daltrove
