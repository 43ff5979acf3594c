// libFuzzer target for the key decoder: any bytes, cut into reads at any points and with
// any silences between them, decode without fault, keep what is unfinished bounded, and
// leave nothing behind once the Esc timeout has passed. Built with -DDALTROVE_FUZZ=ON
// under clang.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/terminal/KeyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  daltrove::KeyDecoder decoder;
  std::vector<daltrove::InputEvent> events;
  uint64_t nowUs = 0;
  size_t i = 0;
  // The first byte's low two bits: how many cursor reports are awaited, as at start-up.
  if (size > 0) decoder.AwaitCursorReports(data[0] & 3);
  // Each read: one control byte (low nibble: length - 1, high nibble: the silence after
  // it in steps of 3 ms), then the bytes read.
  while (i < size) {
    uint8_t control = data[i++];
    size_t length = std::min<size_t>((control & 0x0F) + 1u, size - i);
    decoder.Feed(data + i, length, nowUs, events);
    i += length;
    if (decoder.PendingBytes() >= daltrove::KeyDecoder::MaxSequence) __builtin_trap();
    nowUs += (control >> 4) * 3000u;
    decoder.Expire(nowUs, events);
    if (decoder.DeadlineUs() != UINT64_MAX &&
        decoder.DeadlineUs() > nowUs + daltrove::KeyDecoder::EscTimeoutUs) {
      __builtin_trap();
    }
  }
  decoder.Expire(nowUs + daltrove::KeyDecoder::EscTimeoutUs, events);
  if (decoder.PendingBytes() != 0) __builtin_trap();
  return 0;
}
