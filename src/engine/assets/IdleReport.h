#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Content.h"

namespace greenhold {

// For the content check, after `CheckAll`: each content file and registered type that nothing the game needs leads to,
// unless the waiting list names it; and each name in that list that is reached after all, or is no longer there.
//
// The waiting list is the section "## Waiting" of a page, one feature a line: "- raids: `Raider`,
// `templates/raiders/`". A name with a slash is a content file, or with a slash at its end a folder of them; any other
// is a type.
std::vector<std::string> ReportIdle(Content& content, std::string_view page, const std::string& pageName);

} // namespace greenhold
