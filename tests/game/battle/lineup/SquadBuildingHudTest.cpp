/*
 * Checks what surrounds squad building: the bar of levels, the buttons that early levels hide, the
 * triggers known to have fired, and the power that estates add. The bar's tests put a panel on a
 * bare canvas, fill its cells and read icons or colours back. The others write small configs as
 * text, which must be added to the content before they are loaded by path. Level indexes passed to
 * the code count from zero, while the configs and missions count levels from one.
 */
#include "engine/assets/Content.h"
#include "engine/ui/Canvas.h"
#include "game/battle/lineup/BattleEstates.h"
#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/battle/lineup/SquadBuildingPanel.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/missions/BattleMissions.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/story/SpecialCharacters.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using testing::ElementsAre;

class SquadBuildingHud : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }

    // Every call makes another canvas and another panel, so a test that looks at the same bar
    // twice has to keep the reference.
    LevelsProgressBar& Bar() {
        Global<Content>().AddText("templates/test/hud-canvas", "Canvas: {}");
        Object& canvas = Instantiate(Content::Load<Template>("templates/test/hud-canvas"));
        return Instantiate(Content::Load<Template>("windows/battle/lineup/SquadBuildingPanel"), &canvas)
            .Require<SquadBuildingPanel>()
            .ProgressBar();
    }
    // The icons live in the fixture, which keeps them alive while a bar uses them. A second call
    // builds them anew in the same member, so a reference kept from an earlier call must not be
    // relied on.
    SpecialCharactersIcons& Visitors() {
        // Level 6 brings a visitor, and level 9 one of its parts.
        Global<Content>().AddText("balance/test/visitor", R"(
            type: SpecialCharacterData
            unlockHeroLevel: 6
            heroIcon: icons/star
            partIcon: icons/gift
            indicatorType: Keys
            unlockPartsLevels: [9])");
        // The collection names the visitor by its path, so both texts are needed before the
        // collection is loaded.
        Global<Content>().AddText("balance/test/visitors", R"(
            type: SpecialCharactersDataCollection
            items: [balance/test/visitor])");
        _visitors.emplace(Content::Load<SpecialCharactersDataCollection>("balance/test/visitors"));
        _visitors->Initialize();
        return *_visitors;
    }

    std::optional<SpecialCharactersIcons> _visitors;
};

TEST_F(SquadBuildingHud, TheBarShowsThePageOfTheCurrentLevelAndWhatWaitsThere) {
    const auto& icons = Get<IconsStorage>();
    const auto& rewards = Get<LevelsRewardsDistributor>();
    for (const bool levelsOver : {false, true}) {
        LevelsProgressBar& bar = Bar();
        // The bar shows pages of five. Index 7 is on the second page, as 7 / 5 = 1, so the cells
        // stand for indexes 5 to 9 and the current level is the middle one. The null stands for no
        // running mission.
        bar.FillCells(nullptr, icons, rewards, Visitors(), 7, levelsOver);
        const std::vector<LevelsProgressBarCell*> cells = bar.Cells();
        ASSERT_EQ(cells.size(), 5u);

        std::vector<CellState> states;
        std::vector<Sprite*> shown;
        for (int i = 0; i < 5; ++i) {
            states.push_back(LevelsProgressBar::GetState(5 + i, 7));
            shown.push_back(cells[static_cast<std::size_t>(i)]->HasIcon() ? cells[static_cast<std::size_t>(i)]->Icon()
                                                                          : nullptr);
        }
        EXPECT_THAT(states, ElementsAre(CellState::Completed, CellState::Completed, CellState::Selected,
                                        CellState::Locked, CellState::Locked));
        // Levels 6 to 10: the visitor, a rare chest, an estate part that the bar does not show, the visitor's part, a
        // boss.
        Sprite* visitor = levelsOver ? nullptr : &Content::Load<Sprite>("icons/star");
        // Once the levels are over, the visitor and its part disappear from the bar, while the
        // chest and the boss stay.
        Sprite* part = levelsOver ? nullptr : &Content::Load<Sprite>("icons/gift");
        EXPECT_THAT(shown, ElementsAre(visitor, icons.GetChest(HeroRarity::Rare), nullptr, part,
                                       icons[greenhold::EnemyPowerType::Boss]))
            << levelsOver;
    }
}

// The running mission's sign stands on the level that it aims at, over that level's chest, and nowhere else.
TEST_F(SquadBuildingHud, TheRunningMissionMarksItsLevelOnTheBar) {
    auto& missions = Get<BattleMissions>();
    missions.CreateMission(1);
    // Level 7 has index 6, which makes it the second cell of the page that starts at index 5. The
    // checks of shown[1] below depend on this number.
    ASSERT_EQ(missions.Current().FinishLevel, 7);
    LevelsProgressBar& bar = Bar();
    bar.FillCells(&missions, Get<IconsStorage>(), Get<LevelsRewardsDistributor>(), Visitors(), 5, false);
    std::vector<Sprite*> shown;
    for (const LevelsProgressBarCell* cell : bar.Cells()) shown.push_back(cell->HasIcon() ? cell->Icon() : nullptr);
    // Levels 6 to 10: the visitor, the mission over the rare chest, a part, the visitor's part, a boss.
    EXPECT_EQ(shown[1], missions.Current().BattleIcon);
    // A mission has one icon for the battle and another for the map, and the bar must use only the
    // first.
    EXPECT_THAT(shown, testing::Each(testing::Ne(missions.Current().MapIcon)));
    missions.ClearData();
}

TEST_F(SquadBuildingHud, OnlyTheCurrentCellPulses) {
    LevelsProgressBar& bar = Bar();
    // Index 2 is on the first page, so the current level is cell 2 and only its background may
    // change.
    bar.FillCells(nullptr, Get<IconsStorage>(), Get<LevelsRewardsDistributor>(), Visitors(), 2, false);
    // The colours are copied, so the first sample keeps its values while the pulse goes on.
    const auto colours = [&] {
        std::vector<Colour> colours;
        for (const LevelsProgressBarCell* cell : bar.Cells())
            colours.push_back(cell->Owner().Find("Background")->Require<greenhold::Panel>().GetColour());
        return colours;
    };
    const std::vector<Colour> before = colours();
    Play("wait 0.5");
    const std::vector<Colour> after = colours();
    // Checks both ways at once: the current cell has to differ between the samples, and the other
    // four must be equal.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i] != after[i], i == 2) << i;
}

TEST_F(SquadBuildingHud, EarlyLevelsHideTheirWaysOutUntilALocationIsCompleted) {
    Global<Content>().AddText("balance/test/buttons", R"(
        type: BattleButtonsConfig
        toHide: {1: {types: [SquadBuildingBack, GameOverRestart]}, 2: {types: [VictoryBack]}})");
    // Key 1 of the config applies to index 0 and key 2 to index 1.
    const auto& config = Content::Load<BattleButtonsConfig>("balance/test/buttons");
    using enum BattleButtonType;
    EXPECT_FALSE(config.IsActive(0, 0, SquadBuildingBack));
    EXPECT_FALSE(config.IsActive(0, 0, GameOverRestart));
    EXPECT_TRUE(config.IsActive(0, 0, VictoryNext));
    EXPECT_FALSE(config.IsActive(0, 1, VictoryBack));
    // Each level hides only the types listed under its own key, and key 2 lists VictoryBack alone.
    EXPECT_TRUE(config.IsActive(0, 1, SquadBuildingBack));
    // Index 2 would be key 3, which the config does not have, so nothing is hidden.
    EXPECT_TRUE(config.IsActive(0, 2, SquadBuildingBack));
    // The first argument counts completed locations; with one completed, key 1 no longer hides the
    // button that it hid above.
    EXPECT_TRUE(config.IsActive(1, 0, SquadBuildingBack));
}

TEST_F(SquadBuildingHud, ATriggerCountsAsFiredFromTheSavesAloneAsTheyWereAtTheStart) {
    Global<Content>().AddText("balance/test/fired", "type: LocationStartedObserver\nid: 987654");
    Global<Content>().AddText("balance/test/later", "type: LocationStartedObserver\nid: 987655");
    auto& saves = Get<ISaveLoad>();
    // The save is written before the battle's context runs, because the set of fired triggers is
    // taken at that moment.
    saves.Save("Happened", std::set<int>{987654}, SaveGroup::Observers);
    // With autoRun off the context waits for the explicit Run below, which lets the test fix the
    // moment at which the saves are read.
    Global<Content>().AddText("templates/test/battle-triggers",
                              "Context: {autoRun: false}\nBattleObserversInstaller: {list: balance/all-triggers}");
    auto& battle = Instantiate(Content::Load<Template>("templates/test/battle-triggers")).Require<Context>();
    battle.Run();
    const auto& triggers = battle.GetContainer().Resolve<IObserversState>();
    // The second id is saved only after the run, so the battle must still answer that its trigger
    // has not happened.
    saves.Save("Happened", std::set<int>{987654, 987655}, SaveGroup::Observers);
    EXPECT_TRUE(triggers.IsHappened(Content::Load<GameObserver>("balance/test/fired")));
    EXPECT_FALSE(triggers.IsHappened(Content::Load<GameObserver>("balance/test/later")));
}

TEST_F(SquadBuildingHud, OnlyObtainedConstructableEstatesAddPowerAndLaterLocationsUseTheLastTable) {
    Global<Content>().AddText("balance/test/estates", R"(
        type: EstatesTable
        gid: test
        records:
          - {estate: balance/estates/all/TAP_TOOLS_1}
          - {estate: balance/estates/all/CAMPFIRE_1, supplies: {Wood: 1}, time: 1, battlePower: 5}
          - {estate: balance/estates/all/WOOD_STORAGE_1, supplies: {Wood: 1}, time: 1, battlePower: 7})");
    const auto& table = Content::Load<EstatesTable>("balance/test/estates");
    // A separate set of estates over the test's own table keeps the game's estates out of the sum.
    LevelEstates estates(table);
    estates.Initialize();
    // An obtained row that is not built adds nothing, nor does a row that is not obtained.
    estates.Buy(Content::Load<Estate>("balance/estates/all/TAP_TOOLS_1"));
    estates.Buy(Content::Load<Estate>("balance/estates/all/CAMPFIRE_1"));
    // Of the two rows with power only the campfire's 5 was bought; the storage's 7 stays out.
    EXPECT_EQ(BattlePower(estates).GetCurrentBattlePowerFromEstates(), 5);

    EstatesTable first, second, third;
    // The tables are told apart by address alone, so they can be left empty.
    const std::vector<EstatesTable*> tables{&first, &second, &third};
    EXPECT_EQ(&BattleEstatesInstaller::TableOf(tables, 0), &first);
    EXPECT_EQ(&BattleEstatesInstaller::TableOf(tables, 1), &second);
    // Index 4 is past the three tables, so the last one, at index 2, is used.
    EXPECT_EQ(&BattleEstatesInstaller::TableOf(tables, 4), &third);
}

} // namespace
} // namespace greenhold::battle
