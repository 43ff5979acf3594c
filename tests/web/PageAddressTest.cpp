// The page's address as the command tail: query and fragment, decoding, what is dropped;
// and the page's own parts, which choose the picture's scaling and shape instead.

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
    { "?/S&x",          "",        " /S&x"     },
    { "?scale=fill&aspect=4:3", "", ""         },  // the page's own
    { "?/S&scale=fill&/B", "",     " /S&/B"    },
    { "?aspect=4%3A3",  "#/B",     " /B"       },
    { "",               "#scale=whole&/C", " /C" },
    { "?scale=huge",    "",        ""          },  // the page's name, though not its value
    { "?rescale=fill",  "",        " rescale=fill" },
    { "?/S%26scale=fill", "",      " /S&scale=fill" },  // an '&' of the text itself
    { "?keys",          "",        ""          },  // the page's own
    { "?/B&keys",       "#keys",   " /B"       },
    { "?keyS",          "",        " keyS"     },
    { "?keys=1",        "",        " keys=1"   },
  };
  // clang-format on
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " " + c.fragment);
    EXPECT_EQ(CommandTailOfAddress(c.query, c.fragment), c.tail);
  }
}

TEST(PageAddress, ThePagesOwnPartsChooseTheFit) {
  const Fit whole{};
  const Fit fillMonitor{Scaling::Fill, Aspect::Monitor};
  const Fit fillSquare{Scaling::Fill, Aspect::Square};
  const Fit wholeMonitor{Scaling::Whole, Aspect::Monitor};
  // clang-format off
  const struct {
    const char* query;
    const char* fragment;
    Fit fit;
  } cases[] = {
    { "",                        "",                whole },
    { "?/S/B",                   "",                whole },
    { "?scale=fill&aspect=4:3",  "",                fillMonitor },
    { "?aspect=4%3A3&scale=fill", "",               fillMonitor },
    { "?/S&scale=fill",          "",                fillSquare },
    { "?aspect=4:3",             "",                wholeMonitor },
    { "",                        "#scale=fill",     fillSquare },
    { "?scale=fill",             "#scale=whole",    whole },  // the fragment's wins
    { "?scale=huge&aspect=16:9", "",                whole },  // unknown values: the defaults
    { "?scale=Fill",             "",                whole },
    { "?/S%26scale=fill",        "",                whole },  // not a part of its own
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " " + c.fragment);
    EXPECT_EQ(FitOfAddress(c.query, c.fragment), c.fit);
  }
}

TEST(PageAddress, KeysAsksForTheStripOfKeys) {
  // clang-format off
  const struct {
    const char* query;
    const char* fragment;
    bool keys;
  } cases[] = {
    { "",            "",       false },
    { "?keys",       "",       true  },
    { "keys",        "",       true  },
    { "?/S&keys",    "",       true  },
    { "",            "#keys",  true  },
    { "?/keys",      "",       false },
    { "?keys=1",     "",       false },
    { "?key",        "",       false },
    { "?k%65ys",     "",       true  },  // decoded first
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " " + c.fragment);
    EXPECT_EQ(KeysOfAddress(c.query, c.fragment), c.keys);
  }
}

}  // namespace
}  // namespace daltrove
