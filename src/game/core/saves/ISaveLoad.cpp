/*
 * Maps save groups to their files in the global store and reads numbers with a range check.
 */
#include "game/core/saves/ISaveLoad.h"

#include <fmt/format.h>

namespace greenhold {

std::string FileNameOf(SaveGroup group) {
    // The enumerator's name is the file name, so renaming one orphans its existing saves.
    return EnumName(group).append(SaveStore::Extension);
}

SaveFile& FileOf(SaveGroup group) {
    return Global<SaveStore>().File(FileNameOf(group));
}

int SavedPlaytime() {
    return FileOf(SaveGroup::Default).Load(ElapsedSecondsKey, 0);
}

std::optional<int> ISaveLoad::TryLoadWithin(std::string_view key, int least, int most, SaveGroup group) {
    SaveFile& file = File(group);
    const std::optional<int> loaded = file.TryLoad<int>(key);
    // Both bounds are allowed: within [0, 5], 5 is returned and 6 is refused.
    if (!loaded || (*loaded >= least && *loaded <= most)) return loaded;
    file.Refuse(key, *loaded < least ? fmt::format("{} is below {}", *loaded, least)
                                     : fmt::format("{} is above {}", *loaded, most));
    return std::nullopt;
}

} // namespace greenhold
