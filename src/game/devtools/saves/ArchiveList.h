#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace greenhold {

// The saves service's answer to a listing: the names of its archives, separated by ";". A blank name is kept, as the
// service ends its list with one; a name that could lead out of the saves is logged and left out. It stands on the
// engine alone, so that the fuzzer reads it as the game does.
std::vector<std::string> ReadArchiveList(std::string_view answer);

// A name from the service that can stand in the saves' folder: no separators, no "." or "..", nothing unprintable.
// "|" is allowed.
bool IsSafeArchiveName(std::string_view name);

} // namespace greenhold
