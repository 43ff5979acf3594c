// The test hook's record: the page's script reads each field at the offset the table
// gives for its name, so every name must lead to its own field's value. The names are
// written out here anew; each is looked up in the table and its value read from a record.

#include "platform/web/ShownInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace daltrove {
namespace {

// The field of info that the table names name, read as the script reads it.
int32_t Read(const ShownInfo& info, const std::string& name) {
  for (const ShownInfoField& field : ShownInfoFields) {
    if (name != field.name) continue;
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&info) + field.offset, sizeof value);
    return value;
  }
  ADD_FAILURE() << "the table has no field " << name;
  return 0;
}

TEST(ShownInfo, EachNameReadsItsOwnField) {
  std::vector<uint8_t> cells(2 * 40 * 43);
  // Every number distinct, and the three flags set one at a time, so that a name that led to
  // another field reads a wrong value in one case or another.
  const struct {
    bool cursorVisible;
    BlinkPhase phase;
  } flags[] = {{true, {false, false}}, {false, {true, false}}, {false, {false, true}}};
  for (const auto& f : flags) {
    SCOPED_TRACE(testing::Message() << "cursor visible " << f.cursorVisible << ", phase text "
                                    << f.phase.text << " cursor " << f.phase.cursor);
    Frame frame{cells.data(), 40, 43, 7, f.cursorVisible, 17, 9, 5, 6};
    ShownInfo info = ShownInfoOf(frame, f.phase, 1234);
    const struct {
      const char* name;
      int32_t value;
    } fields[] = {
        {"cells", static_cast<int32_t>(reinterpret_cast<uintptr_t>(cells.data()))},
        {"columns", 40},
        {"rows", 43},
        {"mode", 7},
        {"cursorVisible", f.cursorVisible},
        {"cursorColumn", 17},
        {"cursorRow", 9},
        {"cursorStart", 5},
        {"cursorEnd", 6},
        {"phaseText", f.phase.text},
        {"phaseCursor", f.phase.cursor},
        {"draws", 1234},
    };
    ASSERT_EQ(std::size(fields), std::size(ShownInfoFields))
        << "a field is named here or there only";
    for (const auto& field : fields) {
      SCOPED_TRACE(field.name);
      EXPECT_EQ(Read(info, field.name), field.value);
    }
  }
}

}  // namespace
}  // namespace daltrove
