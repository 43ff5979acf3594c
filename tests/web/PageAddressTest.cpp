// The page's address as the command tail: query and fragment, decoding, what is dropped.

#include <gtest/gtest.h>

#include "platform/web/PageAddress.h"

namespace daltrove {
namespace {

struct AddressCase {
  const char* query;     // location.search
  const char* fragment;  // location.hash
  const char* tail;
};

TEST(PageAddress, QueryAndFragmentBecomeTheCommandTail) {
  // clang-format off
  const AddressCase cases[] = {
    { "",               "",        ""          },
    { "?",              "#",       ""          },
    { "?/S/B",          "",        " /S/B"     },
    { "",               "#/S",     " /S"       },
    { "?/S",            "#/B",     " /S /B"    },
    { "/s",             "",        " /s"       },  // without its '?'
    { "?%2FS+%2fb",     "",        " /S /b"    },
    { "",               "#a+b",    " a+b"      },  // '+' is a space in the query only
    { "?/S%",           "",        " /S%"      },  // '%' without two hex digits
    { "?/S%4",          "",        " /S%4"     },
    { "?%zz",           "",        " %zz"      },
    { "?%C3%A9/S",      "",        " /S"       },  // not ASCII: dropped
    { "?%0A/S%09",      "",        " /S"       },  // control characters: dropped
  };
  // clang-format on
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " " + c.fragment);
    EXPECT_EQ(CommandTailOfAddress(c.query, c.fragment), c.tail);
  }
}

}  // namespace
}  // namespace daltrove
