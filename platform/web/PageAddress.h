// The page's address as the program's command line: what follows '?' and what follows '#'
// become the command tail, so that daltrove.html?/S/B starts as "daltrove /S/B" would.
#pragma once

#include <string>
#include <string_view>

namespace daltrove {

// The tail as DOS stores it, a space before each part: query and fragment as the browser
// gives them (location.search and location.hash, '?' and '#' included or not), decoded
// from %XX, the query's '+' a space; only printable ASCII is kept.
std::string CommandTailOfAddress(std::string_view query, std::string_view fragment);

}  // namespace daltrove
