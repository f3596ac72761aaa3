/*
 * Splits the service's answer into archive names and keeps those that are blank or pass the name
 * check.
 */
#include "game/devtools/saves/ArchiveList.h"

#include <algorithm>
#include <ranges>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace greenhold {

std::vector<std::string> ReadArchiveList(std::string_view answer) {
    std::vector<std::string> names;
    // "a;b;" gives "a", "b" and an empty name, and an empty answer gives no names.
    for (const auto piece : std::views::split(answer, ';')) {
        const std::string_view name(piece.begin(), piece.end());
        if (name.find_first_not_of(" \t\r\n") == std::string_view::npos || IsSafeArchiveName(name))
            names.emplace_back(name);
        else
            Log::Warning("[DevSaves] The service names an archive '{}', which could lead out of the saves", name);
    }
    return names;
}

bool IsSafeArchiveName(std::string_view name) {
    // Without the cast, a byte such as 0xD0 would be -48 where char is signed, and names with
    // non-ASCII letters would be refused.
    return IsBareFileName(name) && name.find('\\') == std::string_view::npos &&
           std::ranges::none_of(name, [](char each) { return static_cast<unsigned char>(each) < 0x20; });
}

} // namespace greenhold
