#include "support/GameTest.h"

#include "engine/assets/Content.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/settlement/tutorials/OpenChestTutorial.h"
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"
#include "game/story/ICutscenesLauncher.h"

namespace greenhold {

void GameTest::Play(std::string_view lines) {
    GetPlaytest().Play(script::ParseScript(lines, "line"));
}

void GameTest::Enter(const std::string& scene) {
    Settings.Scene = scene;
    Play("until scene " + scene);
}

void GameTest::BuildCampfireAndWoodStore() {
    Play(R"(wait 1
            tap MainPanel/CraftButton
            until visible CraftWindow/BuildButton
            tap CraftWindow/BuildButton
            until save Estates CAMPFIRE_1 == true within 60
            until visible Notifications/notification within 5
            tap Notifications/notification
            wait 2
            tap MainPanel/CraftButton
            wait 1.5
            tap CraftWindow/BuildButton
            until save Estates WOOD_STORAGE_1 == true within 90)");
    DismissNewFeatures();
}

void GameTest::DismissNewFeatures() {
    Play("wait 0.5");
    while (Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::NewFeatureUnlockedPopup))
        Play(
            // Something else may hold the screen first, as the staging of a first death does.
            "until visible NewFeatureUnlockedPopup/Backdrop within 30\n wait 0.5\n tap "
            "NewFeatureUnlockedPopup/Backdrop\n"
            "until hidden NewFeatureUnlockedPopup within 5\n wait 0.5");
}

void GameTest::SetOutFromRoad() {
    Play("tap MainPanel/BattleMapButton\n wait 1");
    // Only the first location's first battle sets out from the shelter; later roads start on their first step.
    if (Get<BattleLevelsProgression>().CurrentLocationIndex() == 0 && Get<settlement::MapLevelsRoad>().Shelter()) {
        Play("tap Shelter\n wait 0.5");
        if (Get<ICutscenesLauncher>().IsPlaying())
            Play("until visible SettingOut/Road/Picture/Hint within 10\n wait 0.5\n tap 0.5 0.5");
    } else {
        Play("until visible Swords within 10\n wait 0.5\n tap LevelStart");
    }
    Play("until scene New_Battle within 30");
}

void GameTest::FollowHeroesWalkthrough() {
    using Stage = settlement::UpgradeHeroTutorial::Stage;
    const auto stage = [this] { return Get<settlement::UpgradeHeroTutorial>().CurrentStage(); };
    const bool isDue = !UpgradeHeroRecord::Load(Get<ISaveLoad>()).IsCompleted &&
                       Get<GameObserversUpdater>().IsHappened(
                           Content::Load<GameObserver>("balance/triggers/campaign/HeroLevelLesson"));
    // It begins a second after its trigger.
    for (float waited = 0; isDue && stage() == Stage::Waiting && waited < 2.5f; waited += 0.25f) Play("wait 0.25");
    for (int turn = 0; turn < 20; ++turn) {
        // At its end a walk that a lost battle began goes back to the battle.
        if (Global<World>().ActiveScene().Name() != "Main") return;
        switch (stage()) {
            case Stage::Waiting:
            case Stage::Finished: return;
            case Stage::OpenShop:
                Play("until visible HeroesShopButton/hand within 10\n tap HeroesShopButton\n wait 0.8");
                break;
            case Stage::SelectCard: Play("tap Squad/Zezeziv\n wait 1"); break;
            case Stage::Upgrade: Play("tap LevelButton\n wait 1"); break;
            case Stage::Exit:
            case Stage::UpgradeNewOrExit: Play("tap ResourcesBar/CloseButton\n wait 1"); break;
        }
    }
}

void GameTest::SkipHeroesWalkthrough() {
    Get<ISaveLoad>().Save(UpgradeHeroRecord::Key, UpgradeHeroRecord{.IsCompleted = true});
}

void GameTest::FollowChestWalkthrough() {
    using Lesson = settlement::OpenChestTutorial;
    const auto stage = [this] { return Get<Lesson>().CurrentStage(); };
    const bool isDue =
        !Get<ISaveLoad>().Load(Lesson::Key, false) &&
        Get<GameObserversUpdater>().IsHappened(Content::Load<GameObserver>("balance/triggers/campaign/ChestLesson"));
    // It begins a second after its trigger.
    for (float waited = 0; isDue && stage() == Lesson::Stage::Waiting && waited < 2.5f; waited += 0.25f)
        Play("wait 0.25");
    for (int turn = 0; turn < 20; ++turn) {
        switch (stage()) {
            case Lesson::Stage::Waiting: return;
            case Lesson::Stage::Finished:
                // The player leaves the shop that the lesson has left him in.
                if (isDue && Get<TreasureShop>().IsShowing())
                    Play("tap TreasureShop/Resources/CloseButton\n until hidden TreasureShop within 5\n wait 0.5");
                return;
            case Lesson::Stage::OpenShop:
                Play("until visible TreasuresShopButton/hand within 10\n tap MainPanel/TreasuresShopButton\n wait 0.5");
                break;
            case Lesson::Stage::ChooseChest: Play("tap Shelf/RareChest\n wait 1"); break;
            case Lesson::Stage::TakeChest: Play("tap BuyButton\n wait 0.5"); break;
            case Lesson::Stage::Opening:
                Play(
                    "until visible SkipButton within 5\n tap SkipButton\n until visible ConfirmButton within 10\n wait "
                    "0.5\n tap ConfirmButton\n wait 0.5");
                break;
        }
    }
}

void GameTest::SkipChestWalkthrough() {
    Get<ISaveLoad>().Save(settlement::OpenChestTutorial::Key, true);
}

void GameTest::TearDown() {
    if (!_playtest) return;
    EXPECT_NO_THROW(_playtest->Finish());
    if (!HasFailure()) return;
    for (std::string_view line : Game().LogLines()) fmt::print("{}\n", line);
}

script::Playtest& GameTest::GetPlaytest() {
    Settings.Quiet = true;
    return _playtest ? *_playtest : _playtest.emplace(Settings);
}

} // namespace greenhold
