// libFuzzer target for --convert's unit names: the bytes are FROM and TO, separated by NUL.
// Finding the pair fails only with a problem to tell; a pair found is found again with
// the words the other way round, converting the other way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Dialog.h"
#include "app/OneShot.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto [from, to] = fuzz::SplitAt(bytes, '\0');
  std::string problem;
  auto choice = daltrove::FindPair(from, to, problem);
  if (!choice) {
    Check(!problem.empty());
    return 0;
  }
  Check(choice->category != nullptr && choice->pair != nullptr);
  Check(choice->direction == daltrove::ImperialToMetric ||
        choice->direction == daltrove::MetricToImperial);
  // The other way round it is the same pair, the other way.
  std::string again;
  auto swapped = daltrove::FindPair(to, from, again);
  Check(swapped.has_value());
  Check(swapped->pair == choice->pair && swapped->direction != choice->direction);
  return 0;
}
