// The toolkit run: reset, the headless run, the stacks looked at.

#include "tests/support/ToolkitRun.h"

#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Toolkit.h"
#include "ui/Windows.h"

namespace daltrove {

// Runs a toolkit program from reset globals and notes which of the four stacks it left empty.
bool ToolkitResult::StacksEmpty() const {
  return runStackEmpty && blockStackEmpty && windowStackEmpty && menuStackEmpty;
}

ToolkitResult RunToolkit(const RunOptions& options, const std::function<void()>& program) {
  ResetToolkitState();
  ToolkitResult result{RunHeadless(options, program)};
  // The stacks are globals that outlive the run, so they are read here, before another run resets
  // them.
  result.runStackEmpty = RunStack == nullptr;
  result.blockStackEmpty = BlockStack == nullptr;
  result.windowStackEmpty = WindowStack == nullptr;
  result.menuStackEmpty = CurrentMenu == nullptr;
  return result;
}

}  // namespace daltrove
