#pragma once

#include <string>
#include <string_view>

#include "game/economy/estates/LevelEstates.h"
#include "support/GameTest.h"

namespace greenhold::settlement {

// A player who builds through the build menu and then waits for the site, tapping dead the enemies that come, sending
// a rifleman up the first watch tower when the armoured boss comes, and otherwise only keeping the mills going.
class TownBuilderTest : public GameTest {
protected:
    static constexpr int Minute = 60;

    // Seconds of game time since the game began.
    int GameSeconds();
    // The record's estate, from its cell in the build menu to the end of its construction. Gives the seconds that it
    // took; what it still lacks must be within reach.
    int BuildThroughTheMenu(const ConstructableEstateRecord& record);
    // A tap a second on each enemy in sight.
    void FightOff();
    // Nobody goes to a mill unasked, and while the site waits only a storage's own worker brings the mill its supply.
    // Each is staffed in its window, opened by a tap on the building.
    void StaffMills();
    // Taps cannot pierce the boss's plates; the tower's shots can.
    void StaffTower();
    // Drags the view until that thing of the world stands near the middle of the screen.
    void BringIntoView(const Object& thing);
    // What else the player does each second of the wait.
    virtual void WhileBuilding() {}
    // Whether the mill is to work now; one that is not has its workers sent off.
    virtual bool WantsMill(EstateGroup) { return true; }

private:
    bool IsShown(std::string_view path);
    // Opens the build menu by the main panel's button, drags its list until the record's card is in sight and taps
    // its build button. False when the menu was shut before, by a lesson or a raid, or ignored the tap.
    bool TapBuild(const ConstructableEstateRecord& record);
    // By a tap on the main panel's build button, once nothing else holds the screen.
    void OpenTheMenu();
    // The news of a feature that the last building opened, over the screen or over the menu, is tapped away. False
    // when there is none.
    bool DismissNews();
    // The path of the record's card in the build menu.
    static std::string CellOf(const ConstructableEstateRecord& record);
    // A worker sent to the building of that group, or all its workers sent off, by the plus or minus of its window.
    void StaffByTaps(EstateGroup group, std::string_view window, bool staffed);
    // False when the window did not open, for something took the tap.
    bool TryOpenByTap(EstateGroup group, std::string_view window);
    Object& BuildingOf(EstateGroup group);
    std::string Delivered();
};

} // namespace greenhold::settlement
