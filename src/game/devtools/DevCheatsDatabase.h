#pragma once

#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"

namespace greenhold {

// One control of the cheat panel. What it does is registered under its id with `AddCheat`.
struct CheatMethodInfo {
    // Shown everywhere when it names no developer context.
    bool CanShowInCurrentContext() const;

    std::string Id;
    std::string Label;
    // Takes the label's place.
    Sprite* Icon = nullptr;
    std::vector<std::string> Contexts;
    // What a checkbox was last called with. It lasts for the run and is never saved.
    bool CurrentBoolValue = false;
    // Takes the button's place, for a cheat that brings controls of its own.
    Template* Element = nullptr;

    DESCRIBE(CheatMethodInfo, (), Id, Label, Icon, Contexts, CurrentBoolValue, Element);
};

// The controls of the cheat panel, in order.
struct DevCheatsDatabase : Asset {
    static constexpr auto AssetPath = "settings/CheatsDatabase";

    void Validate() const;

    std::vector<CheatMethodInfo> Cheats;

    DESCRIBE(DevCheatsDatabase, (Asset), Cheats);
};

} // namespace greenhold
