#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

std::string FileNameOf(SaveGroup group) {
    return EnumName(group).append(SaveStore::Extension);
}

SaveFile& FileOf(SaveGroup group) {
    return Global<SaveStore>().File(FileNameOf(group));
}

int SavedPlaytime() {
    return FileOf(SaveGroup::Default).Load(ElapsedSecondsKey, 0);
}

} // namespace greenhold
