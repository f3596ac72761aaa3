#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string_view>

#include "app/playtest/Playtest.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "platform/DataDirectory.h"

namespace greenhold {

// The whole game, headless, on a temporary data directory. It launches at the first call that needs it.
//     Enter("Main");
//     Get<Storages>()[SupplyType::Wood].SetCapacity(20);
//     Play("tap MainPanel/CraftButton\n until visible CraftWindow");
// A line that fails, or an error that is logged and not allowed, ends the test; the game's log is then printed.
class GameTest : public testing::Test {
protected:
    // Tests of the settlement begin past the comics; one about the comics turns this off. Shots go to `shots/` beside
    // the build's programs.
    GameTest();

    // Plays lines of docs/playtest.md.
    void Play(std::string_view lines);
    // Launches straight into a scene, and plays until it has come up.
    void Enter(const std::string& scene);
    script::HeadlessGame& Game() { return GetPlaytest().Game(); }
    // Whether the game has been launched.
    bool HasLaunched() const { return _playtest.has_value(); }
    // Lets the popups of features that have just opened go by, for a test about something else.
    void DismissNewFeatures();
    // A feature's popup is open, or waits its turn.
    bool IsPresentingFeatures();
    // The battles presented, and their popup let by, as a settlement with a few buildings has seen them.
    void PresentTheBattles();
    // The first two buildings of a new game, by taps on the build menu, as the first hour begins and the tasks start.
    void BuildCampfireAndWoodStore();
    // Into the next battle from the settlement's road, by taps: the battle button brings the road into view, and the
    // shelter (with the comics of the first time) or the next level's start takes the squad into battle.
    void SetOutFromRoad();
    // Through the heroes shop's walkthrough that the second battle won begins, by the taps that it asks for, if it runs
    // or is about to begin.
    void FollowHeroesWalkthrough();
    // For a test about something else that plays past the second battle: the walkthrough is over before it begins.
    void SkipHeroesWalkthrough();
    // Through the shop's lesson that the first battle won begins, by the taps that it asks for, if it runs or is about
    // to begin: the free chest is taken, its extra card too, its rewards confirmed and the shop left.
    void FollowChestWalkthrough();
    // For a test about something else that plays past the first battle: the lesson is over before it begins.
    void SkipChestWalkthrough();

    // Before the launch: the game starts on a copy of the moment kept in tests/saved/NAME instead of a new game, so
    // that a long play can be cut into tests that each begin where the one before ended.
    void StartFrom(std::string_view moment);
    // The data directory as it is now, after a pause has written everything, kept in `saved/NAME` beside the build's
    // programs; tests/saved/make puts it in tests/saved/ for the next test to start from.
    void KeepAs(std::string_view moment);

    // A service of the active scene or of the project. It is gone after a restart or a change of scene.
    template <class T>
    T& Get() {
        return Context::Of(Global<World>().ActiveScene().Root())->GetContainer().Resolve<T>();
    }

    void TearDown() override;

    // May be changed before the launch. A new game begins past its intro, as tests are about something else.
    PlaytestOptions Settings{.SkipIntro = true};

private:
    script::Playtest& GetPlaytest();

    // The copy of a kept moment that the game plays on; it outlives the game.
    std::optional<TemporaryDirectory> _moment;
    std::optional<script::Playtest> _playtest;
};

} // namespace greenhold
