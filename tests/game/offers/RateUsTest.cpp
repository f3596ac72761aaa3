/*
 * Checks at which completed levels the game asks for a rating, by giving a RateUsSystem of its own
 * one level after another. Asks closes the popup after each check, since one left open would count
 * as an ask for the next level too. The order of the levels matters, because the system remembers
 * what it has asked.
 */
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/rateus/RateUs.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/TownTest.h"

namespace greenhold {
namespace {

class RateUsTest : public TownTest {
protected:
    // Whether a check of the level asks, with the ask closed again after it.
    bool Asks(RateUsSystem& system, int level) {
        system.CheckLevelCompleted(level);
        Play("wait 0.5");
        WindowsManager& windows = Get<WindowsManager>();
        // An ask may still be queued behind another window, so a scheduled popup counts as well as
        // an open one.
        const bool asked = windows.IsWindowScheduled(WindowKey::RateUsPopup) ||
                           windows.IsWindowOpenedOrOpening(WindowKey::RateUsPopup);
        if (asked) Play("until visible RateUsPopup/Star1 within 5\n tap RateUsPopup/CloseButton\n wait 1");
        return asked;
    }
};

TEST_F(RateUsTest, AsksAtLevelFiftyTwoAndEveryTwentyOnceEachButNotOnTheFirstStart) {
    RateUsSettings settings;
    RateUsSession session;
    RateUsSystem system(settings, session, Get<GameObserversUpdater>(), Get<WindowsManager>(),
                        Get<BattleLevelsProgression>(), Get<ISaveLoad>());
    // The same level 52 asks in the very next check, so it is the first start that holds it back
    // here, not the level.
    EXPECT_FALSE(Asks(system, 52)) << "the first start of a run";
    for (const auto& [level, asks] : std::vector<std::pair<int, bool>>{
             {52, true}, {52, false}, {53, false}, {71, false}, {72, true}, {92, true}, {112, true}, {40, false}})
        EXPECT_EQ(Asks(system, level), asks) << level;
    system.SetBlockFutureTriggers(true);
    // 132 is 52 + 4 * 20 and would be due, so only the block can keep it silent.
    EXPECT_FALSE(Asks(system, 132)) << "after a good rating";
}

} // namespace
} // namespace greenhold
