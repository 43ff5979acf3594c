// The input queue's delivery into the PC.

#include "platform/HostInput.h"

#include "platform/Console.h"
#include "platform/Machine.h"

namespace daltrove {

bool InputQueue::Deliver(const std::function<void(uint8_t action)>& act) {
  bool delivered = false;
  while (!queue_.empty() && !holding_) {
    HostInput input = queue_.front();
    queue_.pop_front();
    switch (input.kind) {
      case HostInput::Kind::Key:
        if (!PushKeystroke(input.key.ch, input.key.scan)) ++dropped_;
        delivered = true;
        break;
      case HostInput::Kind::Pasted:
        // A paste is longer than the buffer: the rest goes in as the program reads.
        if (!PushKeystroke(input.key.ch, input.key.scan)) {
          queue_.push_front(input);
          return delivered;
        }
        delivered = true;
        break;
      case HostInput::Kind::Flags:
        SetShiftFlags(input.flags);
        holding_ = true;
        delivered = true;
        break;
      case HostInput::Kind::Break:
        PressCtrlBreak();
        delivered = true;
        break;
      case HostInput::Kind::Action:
        if (act) act(input.action);
        break;
    }
  }
  return delivered;
}

void InputQueue::Clear() {
  queue_.clear();
  holding_ = false;
}

}  // namespace daltrove
