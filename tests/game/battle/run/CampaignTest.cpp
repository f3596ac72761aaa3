#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <tuple>

#include "app/playtest/Sight.h"
#include "engine/base/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossSkills.h"
#include "game/battle/boss/BossFightViews.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/road/Barrels.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/Gates.h"
#include "game/battle/road/Hazards.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/heroes/HeroUpgrades.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/tutorials/UpgradeHeroRecord.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/road/IRoadSpecials.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "game/story/BattleDialogues.h"
#include "support/TownBuilder.h"

namespace greenhold::battle {
namespace {

// A battle still going this long after its road has run out hangs.
constexpr float HangAfter = 60;
// What an arena's fight may take beyond that.
constexpr float ArenaSeconds = 180;

struct Outcome {
    bool Won = false;
    float Seconds = 0;
};

// Players of the whole campaign from a new game: each goes into the next battle from the settlement's road,
// plays it through, takes what it pays and comes home, to the valley's settlement or, once they have travelled on,
// to the pass's.
class CampaignTest : public settlement::TownBuilderTest {
protected:
    // Each stage says how long it took: in game time, on the wall's clock and in the processor's seconds.
    void TearDown() override {
        if (HasLaunched()) {
            const int played = static_cast<int>(Game().Elapsed().count());
            fmt::print("the stage: {}:{:02} of game time, {:.1f} s wall, {:.1f} s of CPU\n", played / Minute,
                       played % Minute,
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - _stageWallStart).count(),
                       static_cast<double>(std::clock() - _stageCpuStart) / CLOCKS_PER_SEC);
        }
        TownBuilderTest::TearDown();
    }

    template <class State>
    bool IsIn() {
        return dynamic_cast<State*>(Get<GameStatesManager>().CurrentState()) != nullptr;
    }
    int LevelIndex() { return Get<BattleLevelsProgression>().CurrentLevelIndex(); }
    // The campaign's levels before the endless ones, as the content has them.
    int LevelsCount() { return Get<BattleLevelsProgression>().LevelsCount(); }
    float Now() { return Time::Now(); }

    // Clicks the button at the end of that path if it is on show.
    bool TryClick(std::string_view path) {
        Object* object = Global<World>().ActiveScene().Root().Find(path);
        if (!object || !object->IsActiveInHierarchy()) return false;
        if (Button* button = object->Get<Button>()) {
            if (!button->Responds()) return false;
            button->Click();
        } else {
            Play(fmt::format("tap {}", path));
        }
        return true;
    }

    // As a player scrolls a list until the row at the end of that path is in view.
    void ScrollTo(std::string_view path) {
        Object* object = Global<World>().ActiveScene().Root().Find(path);
        if (!object) throw Error("there is no {} to scroll to", path);
        if (auto* list = object->GetInParents<ScrollView>()) {
            list->Reveal(object->Require<Rect>());
            Play("wait 0.5");
        }
    }

    void Field(const std::vector<HeroName>& heroes) {
        auto& builder = Get<SquadBuilder>();
        // A guided squad building takes only the card that its hand points at, and then the start.
        if (Get<SelectHeroTutorial>().IsTutorialActive()) {
            Play("wait 0.6");
            for (const auto& [hero, card] : Get<UIFactory>().FindItem<SquadBuildingPanel>()->Cards())
                if (!card->IsSelected() && CanvasGroup::AllowsTouches(card->Owner()))
                    Play(fmt::format("tap Cards/Scroller/Content/{}\n wait 0.3", hero));
            return;
        }
        // The speed-up's lesson takes only the helper's button, and then the start or, with nobody placed, a card.
        if (Get<SelectRewardedItemTutorial>().IsRunning()) {
            Play("wait 0.6\n tap RewardedItemsButtonsView/Row/speed-up-button\n wait 0.3");
            if (builder.SelectedHeroesCount() > 0) return;
        }
        for (HeroName selected : builder.Selected())
            if (selected != HeroName::Default && std::ranges::find(heroes, selected) == heroes.end()) TapCard(selected);
        for (HeroName hero : heroes)
            if (std::ranges::find(builder.Selected(), hero) == builder.Selected().end()) {
                TapCard(hero);
                Play("wait 0.3");
            }
    }

    // As a player scrolls the list to a card below its fold before he taps it.
    void TapCard(HeroName hero) {
        const std::string path = fmt::format("Cards/Scroller/Content/{}", hero);
        if (Object* card = Global<World>().FindObject(path))
            if (auto* list = card->GetInParents<ScrollView>()) {
                list->Reveal(card->Require<Rect>());
                Play("wait 0.3");
            }
        Play("tap " + path);
    }

    // The five unlocked heroes of the greatest battle power.
    std::vector<HeroName> Strongest() {
        auto& builder = Get<SquadBuilder>();
        std::vector<HeroName> heroes;
        for (const auto& [name, info] : Get<HeroesStorage>().AllUnlockedHeroes()) heroes.push_back(name);
        std::ranges::sort(heroes, std::greater{},
                          [&](HeroName name) { return builder.GetBattlePower(name).BattlePower; });
        if (heroes.size() > 5) heroes.resize(5);
        return heroes;
    }

    // What draws the squad (gates that help, barrels) or pushes it off (gates that hurt, traps, fences): where it
    // stands, half its width and its weight.
    struct Mark {
        Vec3 Position;
        float HalfWidth = 0;
        float Weight = 0;
    };

    // The road's marks, gathered once for all the places that a steer weighs.
    static std::vector<Mark> Marks() {
        Object& root = Global<World>().ActiveScene().Root();
        std::vector<Mark> marks;
        for (BoostGatesContainer* container : root.GetAllInChildren<BoostGatesContainer>()) {
            if (!container->IsActive()) continue;
            for (const Ref<BoostGate>& gate : container->Variants())
                marks.push_back({gate->Owner().Position(), 2.5f, gate->Type == GateType::Positive ? 3.f : -4.f});
        }
        for (Barrel* barrel : root.GetAllInChildren<Barrel>())
            if (barrel->IsAlive()) marks.push_back({barrel->Owner().Position(), 1.5f, 1.f});
        for (Trap* trap : root.GetAllInChildren<Trap>()) marks.push_back({trap->Owner().Position(), 2.2f, -3.f});
        for (DamageableObstacle* fence : root.GetAllInChildren<DamageableObstacle>())
            marks.push_back({fence->Owner().Position(), 2.5f, -2.f});
        return marks;
    }

    // How much a squad centred on x gains from what is ahead of it.
    static float Appeal(const std::vector<Mark>& marks, float x, float squadZ, int direction) {
        float appeal = 0;
        for (const Mark& mark : marks) {
            const float ahead = (mark.Position.z - squadZ) * (direction < 0 ? -1.f : 1.f);
            if (ahead < -1 || ahead > 35) continue;
            const float miss = std::abs(mark.Position.x - x) - mark.HalfWidth;
            if (miss < 0) appeal += mark.Weight / (1 + std::max(ahead, 0.f) / 10);
        }
        return appeal;
    }

    // Drags the squad sideways towards the most appealing place, no faster than a finger would.
    void Steer() {
        HeroesSquad* squad = Get<HeroesFactory>().Squad();
        if (!squad || !squad->IsAlive()) return;
        // The drag moves the units inside the squad's object.
        const Vec3 centre = squad->Center() + Vec3(squad->UnitsContainer()->LocalPosition().x, 0, 0);
        const int direction = Get<SquadRunDirectionState>().Direction < 0 ? -1 : 1;
        const std::vector<Mark> marks = Marks();
        float bestX = centre.x;
        float best = Appeal(marks, centre.x, centre.z, direction) + 0.01f;
        for (float x = -6; x <= 6; x += 0.5f) {
            const float appeal = Appeal(marks, x, centre.z, direction) - std::abs(x - centre.x) * 0.001f;
            if (appeal > best) best = appeal, bestX = x;
        }
        squad->Movement().SideMove(Clamp(bestX - centre.x, -0.6f, 0.6f));
    }

    // In the arena, off the boss's heels and out of the filling circles, and back from the ring's edge.
    void SteerInArena() {
        auto* panel = Get<UIFactory>().FindItem<BossFightPanel>();
        Joystick* stick = panel ? panel->Joystick() : nullptr;
        HeroesSquad* squad = Get<HeroesFactory>().Squad();
        BossFightZoneTile* arena = FindArenaTile(&Get<BridgeRoadGenerator>());
        if (!stick || !squad || !arena) return;
        const Vec3 at = squad->Owner().Position();
        Vec3 away(0);
        const auto flee = [&](Vec3 from, float reach, float weight) {
            Vec3 off = at - from;
            off.y = 0;
            const float distance = std::max(glm::length(off), 0.1f);
            if (distance < reach) away += off / distance * (reach - distance) * weight;
        };
        for (DamageZone* zone : Global<World>().ActiveScene().Root().GetAllInChildren<DamageZone>())
            flee(zone->Owner().Position(), 4.5f, 1);
        if (ArenaBoss* boss = Get<GameStatesManager>().GetState<BossFightState>().Boss(); boss && boss->IsAlive())
            flee(boss->Position(), 9, 0.4f);
        Vec3 out = at - arena->Centre();
        out.y = 0;
        if (glm::length(out) > arena->Radius() - 5) away -= Normalized(out) * 2.f;
        stick->Tilt(glm::length(away) > 0.05f ? Normalized(Vec2(away.x, away.z)) : Vec2(0));
    }

    static std::string StateOf(const Enemy& enemy) {
        const EnemyStateMachine* machine = enemy.StateMachine();
        if (!machine) return "none";
        if (machine->IsIn<IdleEnemyState>()) return "idle";
        if (machine->IsIn<RunningToTargetEnemyState>()) return "running to target";
        if (machine->IsIn<RunningToAttackEnemyState>()) return "running to attack";
        if (machine->IsIn<AttackEnemyState>()) return "attack";
        if (machine->IsIn<TakeDamageEnemyState>()) return "taking damage";
        if (machine->IsIn<EmergeEnemyState>()) return "emerging";
        return "other";
    }

    // Where the enemies still alive are, and where the squad is.
    std::string Living() {
        std::string text;
        for (Enemy* enemy : Global<World>().ActiveScene().Root().GetAllInChildren<Enemy>())
            if (enemy->IsAlive())
                text += fmt::format("enemy at {:.1f} {:.1f} in state {}; ", enemy->Owner().Position().x,
                                    enemy->Owner().Position().z, StateOf(*enemy));
        if (HeroesSquad* squad = Get<HeroesFactory>().Squad())
            text += fmt::format("squad at {:.1f}", squad->Center().z);
        return text;
    }

    // Seconds of run until the last item has come and, on a final-shooting level, the squad stands at its zone.
    float RoadSeconds() {
        const auto& level = dynamic_cast<const BattleLevelInfo&>(Get<BattleLevelsProgression>().CurrentLevel());
        float farthest = std::abs(level.VictoryCondition.Position.z);
        for (const auto& item : level.Items) farthest = std::max(farthest, std::abs(item->Position.z));
        // The boss of an arena takes its time to fall, layer by layer.
        const float arena = level.VictoryCondition.Condition == VictoryCondition::BossFight ? ArenaSeconds : 0;
        return farthest / Get<SquadRunDirectionState>().MoveSpeed() + arena;
    }

    // From the settlement to home again. A player who tries again takes a little longer over it each time, as no one
    // taps at the same moment twice: the battle's draws follow the clock's millisecond.
    // How a player fights: the strongest squad steered at what helps, the strongest squad left to run straight, or the
    // first hero alone and unsteered.
    enum class Style { Sensibly, WithoutSteering, Alone };

    Outcome PlayBattle(bool sensibly, int attempt = 0) {
        return PlayBattle(sensibly ? Style::Sensibly : Style::Alone, attempt);
    }
    Outcome PlayBattle(Style how, int attempt = 0) {
        const bool sensibly = how == Style::Sensibly;
        // Two battles won, the heroes shop's walkthrough comes first.
        FollowHeroesWalkthrough();
        // A defeat leads to the heroes shop, which the player closes.
        for (int i = 0; i < 4 && TryClick("ResourcesBar/CloseButton"); ++i) Play("wait 0.5");
        Play(fmt::format("wait {}", 1 + 0.37f * static_cast<float>(attempt)));
        // A quest that has just begun is announced first, and the player taps its panel away.
        if (TryClick("MainCanvas/Windows/mission-panel"))
            Play("until hidden MainCanvas/Windows/mission-panel within 5\n wait 1.2");
        // The first victory presents the chest shop and the battles.
        if (Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::NewFeatureUnlockedPopup)) DismissNewFeatures();
        CloseRirudedOffer();
        // Then the treasure shop's lesson, and its free chest.
        FollowChestWalkthrough();
        SetOutFromRoad();
        Play("wait 0.5");
        // A level with a chat tells it first; this player skips it as soon as skipping is offered.
        if (Get<DialogueProgression>().TryFindCurrent())
            Play("until visible Skip within 8\n wait 0.5\n tap Skip\n until visible SquadBuildingPanel within 5");
        Field(how == Style::Alone ? std::vector{HeroName::Zezeziv} : Strongest());
        _squadPower = Get<SquadBuilder>().TotalBattlePower();
        Play("tap SquadBuildingPanel/StartButton\n wait 1.2");
        const float start = Now();
        const float road = RoadSeconds();
        while (!IsIn<VictoryState>() && !IsIn<GameOverState>()) {
            if (Now() - start > road + HangAfter)
                throw Error("level {} hangs, {:.0f} s into a road of {:.0f} s: {}", LevelIndex() + 1, Now() - start,
                            road, Living());
            if (sensibly && IsIn<GameplayState>()) Steer();
            if (sensibly && IsIn<BossFightState>()) SteerInArena();
            // The arena's greeting is skipped as soon as it may be.
            if (IsIn<PrepareBossFightState>()) TryClick("dialogue-panel/Skip");
            Play("wait 0.05");
        }
        const Outcome outcome{IsIn<VictoryState>(), Now() - start};
        // Every reward there is, the free multiplier where it is offered, and each chest opened.
        Play("wait 1.6");
        for (float waited = 0; !IsIn<OpenChestState>() && waited < 8; waited += 0.25f) {
            if (TryClick("FreeButton") || TryClick("TakeButton") || TryClick("Multiplier/BackButton")) break;
            Play("wait 0.25");
        }
        for (float waited = 0; Global<World>().ActiveScene().Name() != _home; waited += 0.25f) {
            if (waited > 60) {
                Play("shot campaign-stuck.png");
                throw Error("level {} does not lead home", LevelIndex() + 1);
            }
            TryClick("NewHero") || TryClick("ConfirmButton") || TryClick("NextReward") || TryClick("TakeButton") ||
                TryClick("GoButton");
            Play("wait 0.25");
        }
        Play(fmt::format("until scene {} within 30\n wait 1", _home));
        return outcome;
    }

    // A step of the road that is no battle, passed by taps: a visitor met, one of his parts picked up, a capsule
    // broken open. False on a battle's step.
    bool PassSpecialStep() {
        settlement::IRoadSpecials& specials = Get<settlement::MapLevelsRoad>().Specials();
        const int level = LevelIndex() + 1;
        const bool capsule = specials.IsCapsuleLevel(level);
        if (!capsule && !specials.IsHeroLevel(level) && !specials.IsPartLevel(level)) return false;
        Play("wait 1");
        // A part of the camper won in the battle before is presented first.
        DismissNewFeatures();
        if (TryClick("MainCanvas/Windows/mission-panel"))
            Play("until hidden MainCanvas/Windows/mission-panel within 5\n wait 1.2");
        Play("tap MainPanel/BattleMapButton\n wait 1");
        if (capsule) {
            // A capsule opens only once a house stands: this player, who has only fought so far, builds the town up
            // to its first house.
            if (BuildUpTo("HOUSE_1_2")) {
                DismissNewFeatures();
                Play("tap MainPanel/BattleMapButton\n wait 1");
            }
            Play(fmt::format("until visible Step{}/capsule within 10", level));
        } else if (Get<settlement::MapLevelsRoad>().ItemsFactory().LevelStarter) {
            // Out of sight, the button brought the step into view; in sight, it has begun the step's meeting.
            Play("tap MainPanel/BattleMapButton\n wait 0.5");
        }
        // The visitor's chat is skipped and each panel tapped away as it comes; a capsule takes taps until it breaks.
        for (float waited = 0; LevelIndex() + 1 == level; waited += 0.2f) {
            if (waited > 60) {
                Play("shot campaign-stuck.png");
                throw Error("the road's step {} is not passed", level);
            }
            if (capsule)
                TryClick(fmt::format("Step{}/capsule", level));
            else
                TryClick("dialogue-panel/Skip") || TryClick("MainCanvas/Windows/mission-panel");
            Play("wait 0.2");
        }
        // The last part closes its quest with a banner and a chat, and a new quest may open its panel.
        for (float waited = 0; waited < 6; waited += 0.25f) {
            TryClick("dialogue-panel/Skip") || TryClick("MainCanvas/Windows/mission-panel");
            Play("wait 0.25");
        }
        // The hero walks on while the main panel is away.
        Play("until visible MainPanel/BattleMapButton within 20\n wait 0.5");
        return true;
    }

    // Caps, crystals and gems on the heroes, by taps in the heroes shop: a grade raised wherever it can be, or bought
    // for gems where they cover all that it lacks (the exchange sells nothing less), the cheapest such first; then a
    // level at a time for the hero of the lowest level.
    void SpendOnHeroes() {
        auto& rules = Get<HeroUpgradeRules>();
        enum class Step { Level, Grade, Exchange };
        const auto next = [&]() -> std::pair<const HeroStorageInfo*, Step> {
            const int gems = Get<Storages>()[SupplyType::Gems].Count();
            const HeroStorageInfo* cheapest = nullptr;
            int cheapestGems = 0;
            const HeroStorageInfo* weakest = nullptr;
            for (const auto& [name, info] : Get<HeroesStorage>().AllUnlockedHeroes()) {
                if (!rules.NextGrade(*info)) continue;
                if (rules.CanRaiseGrade(*info)) return {info, Step::Grade};
                const int price = rules.Shortfall(*info).Gems;
                if (price <= gems && (!cheapest || price < cheapestGems)) cheapest = info, cheapestGems = price;
            }
            if (cheapest) return {cheapest, Step::Exchange};
            for (const auto& [name, info] : Get<HeroesStorage>().AllUnlockedHeroes())
                if (rules.CanRaiseLevel(*info) && (!weakest || info->Level < weakest->Level)) weakest = info;
            return {weakest, Step::Level};
        };
        // The location's cleared road is told first; the heroes are raised after its popup, before the next battle.
        if (!next().first || Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::BattleLevelsOverPopup)) return;
        // What the battle has begun comes first: the shop that a defeat opens on its list, a quest's panel, the
        // features presented, Riruded's offer, and the walkthroughs of the treasure shop and of the heroes shop, which
        // hold the screen until they are followed.
        for (int i = 0; i < 4 && TryClick("ResourcesBar/CloseButton"); ++i) Play("wait 0.5");
        if (TryClick("MainCanvas/Windows/mission-panel"))
            Play("until hidden MainCanvas/Windows/mission-panel within 5\n wait 1.2");
        DismissNewFeatures();
        CloseRirudedOffer();
        FollowChestWalkthrough();
        FollowHeroesWalkthrough();
        if (!next().first) return;
        Play(
            "until visible HeroesShopButton within 10\n tap HeroesShopButton\n until visible Squad within 5\n wait "
            "0.8");
        std::optional<HeroName> shown;
        int taps = 0;
        for (auto [hero, step] = next(); hero; std::tie(hero, step) = next()) {
            if (++taps > 400) throw Error("the heroes shop does not take what {} is given", hero->Name);
            if (shown != hero->Name) {
                if (shown) Play("tap ResourcesBar/CloseButton\n wait 0.5");
                const std::string card = fmt::format("Squad/{}", hero->Name);
                ScrollTo(card);
                Play(fmt::format("tap {}\n until visible LevelButton within 3\n wait 0.3", card));
                shown = hero->Name;
            }
            if (step == Step::Level) {
                Play("tap LevelButton\n wait 0.3");
                continue;
            }
            Play("tap GradeButton\n until visible AddStarPopUp/PromoteButton within 3\n wait 0.5\n tap PromoteButton");
            // Short of cards or crystals, the promotion offers them for gems; bought, the grade's popup comes back.
            if (step == Step::Exchange)
                Play(
                    "until visible ExchangePopup/BuyButton within 3\n wait 0.5\n tap ExchangePopup/BuyButton\n"
                    "until visible AddStarPopUp/PromoteButton within 3\n wait 0.5\n tap PromoteButton");
            // The popup shows the grade after, if there is one, until it is closed.
            Play("wait 0.6");
            if (rules.NextGrade(*hero)) Play("tap AddStarPopUp/CloseButton");
            Play("until hidden AddStarPopUp within 3\n wait 0.3");
        }
        if (shown) Play("tap ResourcesBar/CloseButton\n wait 0.5");
        Play("tap ResourcesBar/CloseButton\n until hidden HeroesShop within 5\n wait 0.5");
    }

    // Every level of the location where the player stands, each battle won in play and each pick passed by taps;
    // then the location's wins, tries and seconds.
    void ClearLocation() {
        _home = Global<World>().ActiveScene().Name();
        const auto wallStart = std::chrono::steady_clock::now();
        int wins = 0, tries = 0;
        float seconds = 0;
        while (LevelIndex() < LevelsCount()) {
            const int level = LevelIndex() + 1;
            const auto levelStart = std::chrono::steady_clock::now();
            if (PassSpecialStep()) {
                fmt::print("level {:2}: passed on the road\n", level);
                continue;
            }
            Outcome outcome;
            int levelTries = 0;
            while (!outcome.Won && levelTries < 8) {
                ++levelTries;
                outcome = PlayBattle(true, levelTries - 1);
                seconds += outcome.Seconds;
                SpendOnHeroes();
                // Played seconds are a sum of frame steps: they are judged as the report prints them, to a tenth.
                if (outcome.Won)
                    EXPECT_THAT(std::round(outcome.Seconds * 10) / 10, testing::AllOf(testing::Ge(30), testing::Le(90)))
                        << level;
            }
            tries += levelTries;
            wins += outcome.Won ? 1 : 0;
            Report(level, levelTries, outcome.Won, outcome.Seconds,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart).count());
            ASSERT_TRUE(outcome.Won) << _home << ", level " << level;
            EXPECT_LE(levelTries, 2) << _home << ", level " << level;
        }
        fmt::print("{}: {} battles won in {} tries, {:.0f} s of play, {:.0f} s wall\n", _home, wins, tries, seconds,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    }

    // The first two arena levels past the location's road, each played by the sensible player, who must win it, and by
    // a lone hero who never grows, who must lose it. The sensible player comes to the first by winning the levels
    // before it.
    void PlayArenas(std::string_view location) {
        const int from = LevelIndex();
        std::vector<int> arenas;
        for (int index = LevelsCount(); arenas.size() < 2 && index < LevelsCount() + 40; ++index) {
            Get<BattleLevelsProgression>().SetLevel(index);
            if (Get<BattleLevelsProgression>().IsArenaLevel()) arenas.push_back(index);
        }
        ASSERT_EQ(arenas.size(), 2u);
        Get<BattleLevelsProgression>().SetLevel(from);
        while (LevelIndex() < arenas.front()) ASSERT_NO_FATAL_FAILURE(WinSensibly());
        for (const int index : arenas) {
            for (const bool sensibly : {true, false}) {
                Get<BattleLevelsProgression>().SetLevel(index);
                const auto wallStart = std::chrono::steady_clock::now();
                const Outcome outcome = PlayBattle(sensibly);
                Report(index + 1, 1, outcome.Won, outcome.Seconds,
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
                EXPECT_EQ(outcome.Won, sensibly)
                    << "the " << location << "'s arena of level " << index + 1
                    << (sensibly ? " is lost by the squad that cleared its road" : " is won by a lone hero");
            }
        }
    }

    // Riruded offers herself now and then, for money: this player closes her offer.
    void CloseRirudedOffer() {
        if (!Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::RirudedOfferPopup)) return;
        Play(
            "until visible RirudedOfferPopup/Frame/CloseButton within 10\n wait 0.5\n"
            " tap RirudedOfferPopup/Frame/CloseButton\n until hidden RirudedOfferPopup within 5\n wait 0.5");
    }

    // The location's road is cleared, and its popup closed.
    void CloseClearedRoad() {
        Play(
            "until visible BattleLevelsOverPopup within 10\n wait 1\n tap \"Onwards!\"\n"
            "until hidden BattleLevelsOverPopup within 5\n wait 1");
    }

    // The town is built through the build menu in its order up to that estate, which the parts that the battles paid
    // have made possible.
    void BuildTownUpTo(std::string_view name) {
        const auto wallStart = std::chrono::steady_clock::now();
        const int start = GameSeconds();
        BuildUpTo(name);
        ASSERT_TRUE(Get<LevelEstates>().IsObtained(*Get<LevelEstates>().GetRecord(name)->Estate)) << name;
        const int took = GameSeconds() - start;
        fmt::print("the town up to {}: {}:{:02} of play, {:.0f} s wall\n", name, took / Minute, took % Minute,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    }

    // The camper's last part stands: the quest button leads to the build menu, whose travel button takes the squad
    // over the pass.
    void TravelOn() {
        // The camper's last part shows its progress, tapped away.
        for (float waited = 0; waited < 4; waited += 0.25f) {
            TryClick("MainCanvas/Windows/mission-panel");
            Play("wait 0.25");
        }
        CloseRirudedOffer();
        DismissNewFeatures();
        CloseRirudedOffer();
        Play(
            "tap SpecialCharacterQuestButton\n until visible TravelButton within 5\n wait 1\n tap TravelButton\n"
            "until scene Level_2 within 60\n wait 3");
    }

    // Builds the town through the build menu in its order until that estate stands. False when it stood already.
    bool BuildUpTo(std::string_view name) {
        auto& estates = Get<LevelEstates>();
        const Estate& target = *estates.GetRecord(name)->Estate;
        if (estates.IsObtained(target)) return false;
        for (const EstateRecord* each : estates.GetAllRecords()) {
            const auto* record = dynamic_cast<const ConstructableEstateRecord*>(each);
            if (!record || estates.IsObtained(*record->Estate)) continue;
            BuildThroughTheMenu(*record);
            if (record->Estate == &target) break;
        }
        return true;
    }

    // While the town grows its chats are skipped, the camper's progress is tapped away, and the ghoul that the first
    // tower draws is tapped dead before the worker goes back to work and his cheer is tapped short.
    void WhileBuilding() override {
        TryClick("Skip") || TryClick("MainCanvas/Windows/mission-panel") || TryClick("TowerGhoul") ||
            TryClick("BackToWork/Button") || TryClick("Cheer/TapAnywhere/Area") ||
            TryClick("RirudedOfferPopup/Frame/CloseButton") || TryClick("NewFeatureUnlockedPopup/Backdrop");
    }

    // Its battles have left this player planks enough: the sawmill works only while the site still lacks them, so
    // that it does not eat the wood that the site waits for.
    bool WantsMill(EstateGroup mill) override {
        if (mill != EstateGroup::SAWMILL) return true;
        for (const auto& [type, storage] : Get<settlement::ConstructionSite>().Storages())
            if (type == SupplyType::WoodPlanks && storage->Count() < storage->Capacity()) return true;
        return false;
    }

    // Wins the level where the player stands as a sensible player does, in at most two tries.
    void WinSensibly() {
        const int level = LevelIndex() + 1;
        Outcome outcome;
        int tries = 0;
        while (!outcome.Won && tries < 8) {
            outcome = PlayBattle(true, tries++);
            SpendOnHeroes();
        }
        Report(level, tries, outcome.Won, outcome.Seconds, 0);
        ASSERT_TRUE(outcome.Won) << "level " << level;
        EXPECT_LE(tries, 2) << "level " << level;
    }

    void Report(int level, int tries, bool won, float seconds, double wall) const {
        fmt::print("level {:2}: {:4} after {} tries, last {:5.1f} s of play, {:5.1f} s wall, squad power {}\n", level,
                   won ? "won" : "lost", tries, seconds, wall, _squadPower);
    }

    int _squadPower = 0;
    const std::chrono::steady_clock::time_point _stageWallStart = std::chrono::steady_clock::now();
    const std::clock_t _stageCpuStart = std::clock();
    // The settlement that battles lead back to.
    std::string _home = "Main";
};

// A new player's first session, from a new data directory and by taps alone: the comics tapped through, the first
// morning, the lessons of the campfire, the wood store, the workbench's hurried workers, the cockroaches and the tasks,
// then the first battle from the road's shelter and the treasure shop's lesson with its free chest, and the second
// battle and the heroes shop's walkthrough. The campaign's stages below go on from where it ends.
TEST_F(CampaignTest, SlowANewPlayerPlaysTheComicsTheFirstLessonsAndTheFirstBattles) {
    Settings.SkipIntro = false;
    const auto wallStart = std::chrono::steady_clock::now();
    // Each page of the comics is tapped on as soon as it shows; the last one's tap opens the settlement.
    Play("until scene Comics within 5");
    auto stage = [&, last = Now()](std::string_view what) mutable {
        fmt::print("{}: {:.0f} s of play, {:.1f} s wall so far\n", what, Now() - last,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        last = Now();
    };
    for (float waited = 0; Global<World>().ActiveScene().Name() == "Comics"; waited += 0.4f) {
        ASSERT_LT(waited, 90) << "the comics do not end";
        Play("tap 0.5 0.5\n wait 0.4");
    }
    Play(R"(until scene Main within 10
            until visible "Tap to continue" within 20
            tap 0.5 0.5
            until visible CraftButton within 20)");
    stage("the comics and the first morning");
    Play(R"(until visible "Tap Build: a campfire keeps us alive!" within 5)");
    BuildCampfireAndWoodStore();
    // The workbench: the hand is over the first worker until a tap hurries him; then the cockroaches that come out by
    // it, each tapped dead.
    Play(R"(until text Materials/Counter "8/20" within 120
            tap MainPanel/CraftButton
            wait 1.5
            tap CraftWindow/WORK_BENCH_1/BuildButton
            until visible TutorialHand within 5
            wait 3
            until visible Survivor-mechanic within 30
            tap Survivor-mechanic
            until hidden TutorialHand within 1
            until log "craft_finish; name=WORK_BENCH_1" within 180
            until visible TutorialHand within 10)");
    for (float waited = 0; !Game().HasLogged("Send: ftue; name=Cockroaches"); waited += 0.5f) {
        ASSERT_LT(waited, 30) << "the cockroaches outlive the lesson";
        TryClick("cockroach");
        Play("wait 0.5");
    }
    // The first house, and the tasks' lesson that it opens: two rewards collected, and the window closed.
    Play(R"(wait 2
            tap MainPanel/CraftButton
            wait 1.5
            tap CraftWindow/HOUSE_1_2/BuildButton
            until log "craft_finish; name=HOUSE_1_2" within 180
            until visible "Tap here to see your tasks" within 5
            tap MainPanel/TasksButton
            until visible "Done! Collect your reward" within 3
            tap TasksWindow/Frame/Body/List/card/GetButton
            wait 3
            until visible "Done! Collect your reward" within 60
            tap TasksWindow/Frame/Body/List/card/GetButton
            until log "Send: ftue; name=Tasks" within 5
            wait 1
            tap TasksWindow/Frame/CloseButton
            until hidden TasksWindow within 5)");
    stage("the first lessons");
    const auto battleStart = std::chrono::steady_clock::now();
    const Outcome first = PlayBattle(true);
    Report(1, 1, first.Won, first.Seconds,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - battleStart).count());
    ASSERT_TRUE(first.Won);
    // The first victory presents the chest shop and the battles, and then the treasure shop's lesson begins.
    Play("wait 1");
    DismissNewFeatures();
    FollowChestWalkthrough();
    stage("the first battle and the free chest");
    // The second battle beside the hero that the chest gave, and the heroes shop's walkthrough that its win begins: the
    // first hero raised a level by taps.
    const auto secondStart = std::chrono::steady_clock::now();
    const Outcome second = PlayBattle(true);
    Report(2, 1, second.Won, second.Seconds,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - secondStart).count());
    ASSERT_TRUE(second.Won);
    FollowHeroesWalkthrough();
    EXPECT_TRUE(UpgradeHeroRecord::Load(Get<ISaveLoad>()).IsCompleted) << "the heroes' walkthrough is not over";
    stage("the second battle and the heroes' walkthrough");
    KeepAs("campaign-first-battles");

    EXPECT_EQ(LevelIndex(), 2);
    const auto& runner = Get<settlement::TutorialsRunner>();
    for (const std::string_view lesson :
         {"CraftMenuStep", "BaseCraftStep", "KillCockroachesStep", "TasksTutorialStep", "ShopTutorialStep"}) {
        const auto step = std::ranges::find_if(
            runner.Steps(), [&](const settlement::TutorialStepData* data) { return data->ClassType == lesson; });
        ASSERT_NE(step, runner.Steps().end()) << lesson;
        EXPECT_TRUE(runner.IsCompleted(**step)) << lesson << " is not over";
    }
    EXPECT_EQ(Global<World>().ActiveScene().Name(), "Main");
}

// The campaign is played in stages, side by side: each begins where the one before ended, from the moment that it
// kept (tests/saved/make keeps them again). The rest of the valley's battles come first.
TEST_F(CampaignTest, SlowASensiblePlayerClearsTheValley) {
    StartFrom("campaign-first-battles");
    Enter("Main");
    ASSERT_NO_FATAL_FAILURE(ClearLocation());
    ASSERT_NO_FATAL_FAILURE(CloseClearedRoad());
    KeepAs("campaign-valley-cleared");
}

// Then the town is built up to the camper's last part, in three stages, and the squad travels on.
TEST_F(CampaignTest, SlowASensiblePlayerBuildsTheValleysTownItsFirstThird) {
    StartFrom("campaign-valley-cleared");
    Enter("Main");
    ASSERT_NO_FATAL_FAILURE(BuildTownUpTo("WOOD_STORAGE_4"));
    KeepAs("campaign-town-2");
}

TEST_F(CampaignTest, SlowASensiblePlayerBuildsTheValleysTownItsSecondThird) {
    StartFrom("campaign-town-2");
    Enter("Main");
    ASSERT_NO_FATAL_FAILURE(BuildTownUpTo("TRANSPORT_PART_5"));
    KeepAs("campaign-town-3");
}

TEST_F(CampaignTest, SlowASensiblePlayerBuildsTheValleysTownToTheCamperAndTravelsOn) {
    StartFrom("campaign-town-3");
    Enter("Main");
    ASSERT_NO_FATAL_FAILURE(BuildTownUpTo("TRANSPORT_PART_6"));
    ASSERT_NO_FATAL_FAILURE(TravelOn());
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLocationIndex(), 1);
    ASSERT_EQ(LevelIndex(), 0) << "the pass's road starts again";
    KeepAs("campaign-pass");
}

TEST_F(CampaignTest, SlowASensiblePlayerClearsThePass) {
    StartFrom("campaign-pass");
    Enter("Level_2");
    ASSERT_EQ(Get<BattleLevelsProgression>().CurrentLocationIndex(), 1);
    ASSERT_NO_FATAL_FAILURE(ClearLocation());
}

// What the town's first third has brought and the battles never showed, each met by taps as that player meets it,
// paying with ads and never with money: the offline reward after a night away, the wheel's free spin and its spin for
// an ad, the trader who visits, the wood robot's fuel, the golem's first part, the dog let out of his box, and the
// shop's free supplies and its passes looked at and left.
TEST_F(CampaignTest, SlowASensiblePlayerMeetsWhatTheTownHasBroughtWithoutSpendingMoney) {
    StartFrom("campaign-town-2");
    Enter("Main");
    const auto wallStart = std::chrono::steady_clock::now();
    auto visit = [&, last = Now()](std::string_view what, std::string_view lines) mutable {
        DismissNewFeatures();
        CloseRirudedOffer();
        Play(lines);
        fmt::print("{}: {:.0f} s of play, {:.1f} s wall so far\n", what, Now() - last,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        last = Now();
    };
    const int caps = Get<Storages>()[SupplyType::Caps].Count();
    Play("restart +135m\n until scene Main within 60");
    visit("the offline reward", R"(until visible OfflineRewardPopup/TakeButton within 10
                                   wait 1
                                   tap OfflineRewardPopup/TakeButton
                                   until hidden OfflineRewardPopup within 5)");
    EXPECT_GT(Get<Storages>()[SupplyType::Caps].Count(), caps) << "the offline reward pays nothing";
    visit("the wheel", R"(until visible Notifications/notification/WheelOfFortuneAdsAvailable within 10
                          tap Notifications/notification/WheelOfFortuneAdsAvailable
                          wait 2
                          tap WheelOfFortune/Stand/Tap
                          until visible WheelOfFortuneWindow/SpinButton within 5
                          wait 1
                          tap WheelOfFortuneWindow/SpinButton)");
    // A spin pays supplies, in a popup, or a hero's card, shown as it opens and skipped.
    const auto takeSpin = [&](std::string_view spin) {
        for (float waited = 0;; waited += 0.25f) {
            if (waited >= 20) throw Error("the wheel's {} pays nothing", spin);
            if (script::Locate({"WheelOfFortuneRewardPopup/TapHint"})) {
                Play(R"(wait 0.6
                        tap WheelOfFortuneRewardPopup/TapButton
                        until hidden WheelOfFortuneRewardPopup within 5)");
                return;
            }
            if (TryClick("SkipButton")) {
                Play("until hidden SkipButton within 10\n wait 1");
                return;
            }
            Play("wait 0.25");
        }
    };
    takeSpin("free spin");
    visit("the wheel's free spin", R"(wait 1
                                      tap WheelOfFortuneWindow/AdSpinButton
                                      until visible AdBreak
                                      wait 6
                                      tap AdBreak/CloseButton
                                      until hidden AdBreak within 5)");
    takeSpin("spin for an ad");
    visit("the wheel's spin for an ad", R"(wait 1
                          tap WheelOfFortuneWindow/Frame/CloseButton
                          until hidden WheelOfFortuneWindow within 5
                          expect save Default wof_spin_count == 2)");
    // Whichever trader the day brings, as the log names him.
    std::string trader;
    for (float waited = 0; trader.empty(); waited += 0.5f) {
        ASSERT_LT(waited, 120) << "no trader comes";
        for (std::string_view line : Game().LogLines())
            if (const auto end = line.find(" comes to trade"); end != std::string_view::npos)
                trader = line.substr(0, end);
        if (trader.empty()) Play("wait 0.5");
    }
    std::string lower = trader;
    std::ranges::transform(lower, lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    visit("the trader", fmt::format(R"(until visible Notifications/notification/{} within 120
                                       tap Notifications/notification/{}
                                       wait 2
                                       tap Traders/{}
                                       until visible SpecialResourceProposalRewardPopup/TakeButton within 5
                                       wait 1
                                       tap SpecialResourceProposalRewardPopup/TakeButton
                                       until visible AdBreak
                                       wait 6
                                       tap AdBreak/CloseButton
                                       until log "placement=trader_resource, result=watched" within 5
                                       until hidden SpecialResourceProposalRewardPopup within 5)",
                                    trader, trader, lower));
    visit("the wood robot", R"(until visible Notifications/notification/RobotHarvester within 60
                               tap Notifications/notification/RobotHarvester
                               wait 1.5
                               tap RobotIndicator-robot-wood/NoEnergy/Wood
                               until visible AdBreak
                               wait 6
                               tap AdBreak/CloseButton
                               until hidden AdBreak within 5
                               until log "[Robots] robot-wood fuelled for" within 2)");
    visit("the golem", R"(until visible Notifications/notification/GolemConstructor within 10
                          tap Notifications/notification/GolemConstructor
                          wait 1.5
                          tap Golem/Platform/Tap
                          until visible GolemWindow/AssembleButton within 5
                          wait 1
                          tap GolemWindow/AssembleButton
                          until hidden GolemWindow within 5
                          expect save Pets golem_idx == 0)");
    visit("the dog", R"(until visible Notifications/notification/PetUnlock within 30
                        tap Notifications/notification/PetUnlock
                        wait 1.5
                        tap PetBox-1/Tap
                        until visible PetUnlockPopup/ReleaseButton within 5
                        wait 0.6
                        tap PetUnlockPopup/ReleaseButton
                        until hidden PetUnlockPopup within 5
                        until log "[Pets] pet 1 came out" within 5)");
    // The shop's list is scrolled down to its supplies, past the paid offers, however many show.
    visit("the shop", R"(wait 1
                         tap MainPanel/TreasuresShopButton
                         until visible ShopWindow within 3
                         wait 1)");
    ScrollTo("Supplies/CapsFree");
    visit("the shop's free supplies and its passes", R"(tap Supplies/CapsFree/BuyButton
                                                        wait 1.5
                                                        expect visible Supplies/CapsFree/AdButton
                                                        tap Tabs/Passes
                                                        wait 1
                                                        expect visible Weekly/BuyButton
                                                        tap ShopWindow/Safe/Resources/CloseButton
                                                        until hidden ShopWindow within 5
                                                        wait 1
                                                        tap MainPanel/PassesButton
                                                        until visible DailyPassOffersPopup/Frame/CloseButton within 5
                                                        wait 1
                                                        tap DailyPassOffersPopup/Frame/CloseButton
                                                        until hidden DailyPassOffersPopup within 5)");
    EXPECT_FALSE(Game().HasLogged("Buy for $")) << "this player was asked for money";
}

// The arena's levels of the valley, one after another, with the squad of a player who has cleared it; a lone hero
// who never grows loses each of them.
TEST_F(CampaignTest, SlowASensiblePlayerWinsTheValleysArenasWhereALoneHeroLoses) {
    StartFrom("campaign-valley-cleared");
    Enter("Main");
    ASSERT_NO_FATAL_FAILURE(PlayArenas("valley"));
}

// Likewise the pass's, with the squad of a player who has just cleared its road.
TEST_F(CampaignTest, SlowASensiblePlayerWinsThePasssArenasWhereALoneHeroLoses) {
    StartFrom("campaign-pass");
    Enter("Level_2");
    ASSERT_NO_FATAL_FAILURE(ClearLocation());
    ASSERT_NO_FATAL_FAILURE(CloseClearedRoad());
    ASSERT_NO_FATAL_FAILURE(PlayArenas("pass"));
}

TEST_F(CampaignTest, SlowALoneHeroWhoNeverSteersNorGrowsLosesEarly) {
    Enter("Main");
    for (;;) {
        const int level = LevelIndex() + 1;
        const auto wallStart = std::chrono::steady_clock::now();
        const Outcome outcome = PlayBattle(false);
        Report(level, 1, outcome.Won, outcome.Seconds,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        if (!outcome.Won) {
            // From the second battle on, the gates that help stand aside and one that hurts stands in the middle.
            EXPECT_EQ(level, 2);
            break;
        }
        ASSERT_LT(level, LevelsCount());
    }
}

// The first two battles teach, and may be won by running straight; from the third on, a squad that is never steered
// at the gates that help loses, however strong the heroes that the player has by then. A battle so lost is then won as
// the sensible player wins it, in at most two tries, so that the next is met with what that player would have.
TEST_F(CampaignTest, SlowASquadThatNeverSteersLosesFromTheThirdBattleOn) {
    constexpr int Levels = 12;
    Enter("Main");
    _home = "Main";
    std::vector<int> won;
    while (LevelIndex() < Levels) {
        const int level = LevelIndex() + 1;
        if (PassSpecialStep()) continue;
        const Outcome outcome = PlayBattle(Style::WithoutSteering);
        fmt::print("level {:2}: {} without steering, {:.1f} s of play\n", level, outcome.Won ? "won" : "lost",
                   outcome.Seconds);
        SpendOnHeroes();
        if (outcome.Won) {
            if (level >= 3) won.push_back(level);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(WinSensibly());
    }
    EXPECT_THAT(won, testing::IsEmpty()) << "levels won without steering";
}

} // namespace
} // namespace greenhold::battle
