/*
 * Decides whether a cheat's control suits the current developer contexts, and checks the list of
 * cheats for gaps and repeats.
 */
#include "game/devtools/DevCheatsDatabase.h"

#include "game/core/cheats/DeveloperMode.h"

namespace greenhold {

NEEDS_CONTENT("settings/CheatsDatabase");

REGISTER(DevCheatsDatabase);

bool CheatMethodInfo::CanShowInCurrentContext() const {
    return Contexts.empty() || std::ranges::any_of(Contexts, &DevContext::HasContext);
}

void DevCheatsDatabase::Validate() const {
    for (const CheatMethodInfo& cheat : Cheats) {
        if (cheat.Id.empty() || cheat.Label.empty()) throw Error("every cheat needs an id and a label");
        // The count includes the cheat itself, so a unique id gives 1 and a repeated one 2 or
        // more.
        if (std::ranges::count(Cheats, cheat.Id, &CheatMethodInfo::Id) > 1)
            throw Error("the cheat '{}' is listed twice", cheat.Id);
    }
}

} // namespace greenhold
