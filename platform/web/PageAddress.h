// The page's address as the program's command line: what follows '?' and what follows '#'
// become the command tail, so that daltrove.html?/S/B starts as "daltrove /S/B" would; the
// parts that are the page's own (scale=whole|fill, aspect=square|4:3, between '&'s, as
// daltrove-window's --scale and --aspect) choose how the picture fills the page instead,
// and keys shows the strip of PC keys on a page without a touch screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/PictureLayout.h"

namespace daltrove {

// The tail as DOS stores it, a space before each part: query and fragment as the browser
// gives them (location.search and location.hash, '?' and '#' included or not), decoded
// from %XX, the query's '+' a space, the page's own parts left out; only printable ASCII
// is kept.
std::string CommandTailOfAddress(std::string_view query, std::string_view fragment);

// The picture's scaling and shape that the address asks for; a value the page does not
// know leaves the default (whole, square). The fragment's word wins over the query's.
Fit FitOfAddress(std::string_view query, std::string_view fragment);

// Whether the address asks for the strip of PC keys (a part that is keys alone).
bool KeysOfAddress(std::string_view query, std::string_view fragment);

}  // namespace daltrove
