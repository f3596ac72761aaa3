/*
 * Builds squads through the cards and figures of the squad building scene and checks places,
 * power, card order and what is saved. Start restarts the run and takes the new builder and panel,
 * so saved squads and bought estates are prepared before it. A tap reaches the builder, which
 * fills or frees a place, and the tests then compare the builder's list with what the panel and
 * the places show. In that list, as in the save, Default marks an empty place.
 */
#include "engine/assets/Content.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/squad/Hero.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/devtools/SquadBuildingTest.h"
#include "game/economy/estates/LevelEstates.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using enum HeroName;
using testing::ElementsAre;

constexpr std::array NoHeroes{Default, Default, Default, Default, Default};

// The test scene of squad building, whose heroes are the battle's own units.
class SquadBuilding : public GameTest {
protected:
    void SetUp() override {
        Enter("SquadBuildingTest");
        _run = Global<World>().ActiveScene().Root().Find("Runner")->Get<SquadBuildingTestRun>();
    }

    // Everything is made anew, as when a battle scene starts.
    void Start(const std::vector<HeroName>& unlocked = {}) {
        // The heroes have to be in the storage before the restart, so that the new panel has cards
        // for them.
        for (const HeroName hero : unlocked) Storage().UnlockHero(hero);
        _run->Restart();
        // The restart makes another builder and panel, so pointers kept from an earlier Start must
        // not be used after it.
        _builder = &_run->Builder();
        _panel = &_run->Panel();
    }

    HeroesStorage& Storage() { return Get<HeroesStorage>(); }
    // So that the settlement's buildings add power of their own, and an empty squad's residue would show it.
    int BuildForPower() {
        // Rows without power and rows already obtained are passed over, so a second call would buy
        // nothing more. The sum returned is a whole number, which the tests add to a hero's power.
        LevelEstates& estates = Get<LevelEstates>();
        for (EstateRecord* record : estates.GetAllRecords())
            if (auto* row = dynamic_cast<ConstructableEstateRecord*>(record); row && row->BattlePower > 0)
                if (!estates.IsObtained(*row->Estate)) estates.Buy(*row->Estate);
        return Get<BattlePower>().GetCurrentBattlePowerFromEstates();
    }
    // Clicks the button directly, with no touch or play time, so the result can be checked on the
    // next line. The hero must have a card.
    void Tap(HeroName hero) { _panel->GetHeroCard(hero)->GetButton().Click(); }
    // A real touch, through the camera, on the figure's collider.
    void TapFigure(HeroName hero) { Play(fmt::format("tap UnitsContainer/{}\n wait 0.1", EnumName(hero))); }
    std::string PowerShown() const { return _panel->Owner().Find("Squad/Value")->Require<Text>().GetText(); }
    // The fraction is dropped before the estates are added, which is exact for one hero: 12.7 with
    // estates of 5 gives 12 + 5 = 17, just as 17.7 does. For heroes of 12.7 and 10.6 it would give
    // 22 instead of 23, so compare it with a squad of one only.
    int Power(HeroName hero) const { return TruncToInt(_builder->GetBattlePower(hero).BattlePower); }
    // Cards about to be destroyed can still be among the children after a refresh, and counting
    // them would list heroes twice.
    std::vector<HeroName> CardsOrder() const {
        std::vector<HeroName> order;
        for (const Object* card : _panel->Owner().Find("Cards/Scroller/Content")->Children())
            if (!card->IsDoomed()) order.push_back(card->Require<HeroBuildingCard>().Hero);
        return order;
    }
    // Takes plain strings rather than hero names, so that a save can hold a name that belongs to
    // no hero.
    void SaveSquad(const std::vector<std::string>& names) {
        DefaultSaveFile().Save(SquadBuilder::PreviouslySelectedKey, names);
    }

    SquadBuildingTestRun* _run = nullptr;
    SquadBuilder* _builder = nullptr;
    SquadBuildingPanel* _panel = nullptr;
};

TEST_F(SquadBuilding, AHeroTakesTheFirstPlaceAndLeavesItByCardOrFigure) {
    const int estates = BuildForPower();
    ASSERT_GT(estates, 0);
    Start();
    ASSERT_EQ(_builder->PlacePoints().size(), 5u);
    std::vector<Vec3> places;
    for (const Ref<SquadBuildPlacePoint>& point : _builder->PlacePoints()) places.push_back(point->Position());
    // The order of the places is the order in which they are filled: two at z 0, then three at z
    // -2.5 with the middle one first.
    EXPECT_THAT(places, ElementsAre(Vec3(-1.25f, 0, 0), Vec3(1.25f, 0, 0), Vec3(0, 0, -2.5f), Vec3(-2.5f, 0, -2.5f),
                                    Vec3(2.5f, 0, -2.5f)));
    EXPECT_THAT(CardsOrder(), ElementsAre(Zezeziv));
    // The estates have power to give, as asserted above, but they count only once a hero is
    // placed.
    EXPECT_EQ(PowerShown(), "0");
    EXPECT_FALSE(_panel->StartButton().Interactable);

    Tap(Zezeziv);
    const Ref<SquadBuildPlacePoint> first = _builder->PlacePoints()[0];
    ASSERT_TRUE(first->Hero);
    EXPECT_EQ(first->Hero->Position(), Vec3(-1.25f, 0, 0));
    // The place's own object is hidden while a hero stands there and comes back when the hero
    // leaves.
    EXPECT_FALSE(first->Owner().IsActive());
    EXPECT_TRUE(_panel->GetHeroCard(Zezeziv)->IsSelected());
    EXPECT_EQ(_builder->TotalBattlePower(), Power(Zezeziv) + estates);
    EXPECT_TRUE(_panel->StartButton().Interactable);

    TapFigure(Zezeziv);
    EXPECT_FALSE(first->Hero);
    EXPECT_TRUE(first->Owner().IsActive());
    EXPECT_FALSE(_panel->GetHeroCard(Zezeziv)->IsSelected());
    EXPECT_EQ(PowerShown(), "0");
    EXPECT_FALSE(_panel->StartButton().Interactable);

    Tap(Zezeziv);
    EXPECT_TRUE(first->Hero);
    Tap(Zezeziv);
    EXPECT_EQ(_builder->TotalBattlePower(), 0);
}

TEST_F(SquadBuilding, AnEmptySquadShowsNoPowerWhateverTheSumsLeftBehind) {
    const int estates = BuildForPower();
    Start({Cowghoul, Simon, Aizek});
    // Every order of adding and taking away leaves its own residue in a float sum.
    for (const HeroName hero : {Zezeziv, Cowghoul, Simon, Aizek}) Tap(hero);
    // The heroes leave in another order than they came, so the sum is not simply undone step by
    // step. In floats 16777216 + 1 - 16777216 gives 0, not 1, which is how such a residue arises.
    for (const HeroName hero : {Simon, Zezeziv, Aizek}) Tap(hero);
    EXPECT_EQ(_builder->TotalBattlePower(), Power(Cowghoul) + estates);
    Tap(Cowghoul);
    EXPECT_EQ(_builder->SelectedHeroesCount(), 0);
    EXPECT_EQ(_builder->TotalBattlePower(), 0);
    EXPECT_EQ(PowerShown(), "0");
}

TEST_F(SquadBuilding, TheThirdHeroStandsInTheMiddleAndAFreedPlaceIsTakenFirst) {
    Start({Cowghoul, Simon, Aizek, Micoela, BlackWidow});
    for (const HeroName hero : {Zezeziv, Cowghoul, Simon}) Tap(hero);
    EXPECT_THAT(_builder->Selected(), ElementsAre(Zezeziv, Cowghoul, Simon, Default, Default));
    EXPECT_EQ(_builder->PlacePoints()[2]->Position(), Vec3(0, 0, -2.5f));

    // Nobody moves up when the first place is freed; Aizek takes index 0 although index 3 is free
    // as well.
    Tap(Zezeziv);
    Tap(Aizek);
    EXPECT_THAT(_builder->Selected(), ElementsAre(Aizek, Cowghoul, Simon, Default, Default));

    // Two places are left for three heroes, so BlackWidow comes sixth and is turned away without
    // replacing anyone.
    for (const HeroName hero : {Micoela, Zezeziv, BlackWidow}) Tap(hero);
    EXPECT_THAT(_builder->Selected(), ElementsAre(Aizek, Cowghoul, Simon, Micoela, Zezeziv));
    EXPECT_FALSE(_panel->GetHeroCard(BlackWidow)->IsSelected());
    EXPECT_EQ(_builder->SelectedHeroesCount(), 5);
}

TEST_F(SquadBuilding, CardsRankByLevelThenGradeThenRarity) {
    // Zezeziv, Cowghoul and Simon are rare, BlackWidow epic, Dance legendary.
    Start({Cowghoul, Simon, BlackWidow, Dance});
    Storage().LevelUp(Simon);
    Storage().GradeUp(Cowghoul);
    // The storage changed after the cards were made, so the panel has to be refreshed before the
    // order is read.
    _builder->RefreshPanel();
    // Simon leads by level although he is only rare, and Cowghoul leads the rest by grade. The
    // last three are equal in both, so rarity orders them.
    EXPECT_THAT(CardsOrder(), ElementsAre(Simon, Cowghoul, Dance, BlackWidow, Zezeziv));
}

TEST_F(SquadBuilding, TheLastSquadComesBackAndWhatCannotStandThereLeavesItsPlaceEmpty) {
    // Only Zezeziv and Cowghoul are unlocked here. A hero returns to the index at which he was
    // saved, and a name that cannot be used leaves a gap instead of moving the others up. In the
    // third case Cowghoul and Zezeziv have indexes 5 and 6, beyond the five places, so nobody
    // returns; in the fourth a repeated name keeps only its first place.
    const struct {
        std::vector<std::string> Saved;
        std::array<HeroName, 5> Restored;
    } cases[] = {
        {{"Cowghoul", "Default", "Zezeziv", "Default", "Default"}, {Cowghoul, Default, Zezeziv, Default, Default}},
        {{"Zezeziv"}, {Zezeziv, Default, Default, Default, Default}},
        {{"Default", "Default", "Default", "Default", "Default", "Cowghoul", "Zezeziv"}, NoHeroes},
        {{"Zezeziv", "Zezeziv", "Cowghoul", "Cowghoul", "Default"}, {Zezeziv, Default, Cowghoul, Default, Default}},
        {{"Nobody", "Cowghoul", "", "Eli", "Simon"}, {Default, Cowghoul, Default, Default, Default}},
    };
    for (const auto& [saved, restored] : cases) {
        // Each case overwrites the save before the restart, since the squad is restored during it.
        SaveSquad(saved);
        Start({Cowghoul});
        EXPECT_EQ(_builder->Selected(), restored) << fmt::format("{}", fmt::join(saved, ", "));
        int figures = 0;
        for (const Ref<SquadBuildPlacePoint>& point : _builder->PlacePoints()) figures += point->Hero ? 1 : 0;
        EXPECT_EQ(figures, std::ranges::count_if(restored, [](HeroName hero) { return hero != Default; }));
        for (const HeroName hero : restored)
            if (hero != Default) EXPECT_TRUE(_panel->GetHeroCard(hero)->IsSelected()) << EnumName(hero);
    }
}

TEST_F(SquadBuilding, StartingSavesTheSquadAndTheFiguresNoLongerLeave) {
    Start({Cowghoul});
    // Nobody is placed yet, so the click must not start a battle.
    _panel->StartButton().Click();
    EXPECT_EQ(_run->Starts(), 0);

    Tap(Cowghoul);
    Tap(Zezeziv);
    // A card that a tutorial shows for a hero not yet found.
    _panel->AddCardToTop(_builder->CreateSpecificCardModel(),
                         [this](HeroBuildingCard& card) { _builder->CardClickHandler(card); });
    EXPECT_THAT(CardsOrder(), ElementsAre(Riruded, Zezeziv, Cowghoul));
    _panel->GetHeroCard(Riruded)->GetButton().Click();
    EXPECT_EQ(_builder->SelectedHeroesCount(), 3);

    const int power = _builder->TotalBattlePower();
    _panel->StartButton().Click();
    EXPECT_EQ(_run->Starts(), 1);
    EXPECT_EQ(Get<HeroesFactory>().Squad()->Heroes().size(), 3u);
    // The average is the whole total, with its fraction already dropped, divided by the number of
    // heroes: a total of 100 gives 33.33.
    EXPECT_FLOAT_EQ(Get<HeroesFactory>().Squad()->PowerInfo().AverageInitialBattlePower, static_cast<float>(power) / 3);
    // Riruded fought in the third place but was never unlocked, so that place is saved as Default.
    EXPECT_EQ(DefaultSaveFile().Load(SquadBuilder::PreviouslySelectedKey, std::vector<HeroName>()),
              (std::vector{Cowghoul, Zezeziv, Default, Default, Default}));
    // Lets the removal of the click components take effect before the figures are inspected.
    Play("wait 0.1");
    for (const Ref<SquadBuildPlacePoint>& point : _builder->PlacePoints())
        if (point->Hero) EXPECT_EQ(point->Hero->Get<HeroClick>(), nullptr);
}

TEST_F(SquadBuilding, RirudedFightsHerOwnLevelAtTenAndTheLowestLevelIsTheFirstFound) {
    Start({Cowghoul, Simon, Riruded});
    EXPECT_EQ(_builder->GetHeroLevel(Riruded), 1);
    Get<BattleLevelsProgression>().SetLevel(6);
    EXPECT_EQ(_builder->GetHeroLevel(Riruded), 10);
    // GetHeroLevel puts 10 in place of her own level on this one, while CreateModel keeps the
    // level it is given.
    EXPECT_EQ(_builder->CreateModel(Riruded, Storage().AllHeroes().At(Riruded)->Level).Level, 1);

    EXPECT_EQ(_builder->GetLowestLevelHero(), std::nullopt);
    Storage().LevelUp(Zezeziv);
    for (const HeroName hero : {Zezeziv, Simon, Cowghoul}) Tap(hero);
    // Simon and Cowghoul are both at level 1 and Zezeziv is at 2; Simon was placed before
    // Cowghoul, so the tie goes to him.
    EXPECT_EQ(_builder->GetLowestLevelHero(), Simon);

    _builder->SetAllHeroesDeselectLocked(true);
    TapFigure(Simon);
    EXPECT_EQ(_builder->SelectedHeroesCount(), 3);
    // The lock is kept for each hero, so one can be released after all were locked.
    _builder->SetHeroDeselectLocked(Simon, false);
    TapFigure(Simon);
    EXPECT_EQ(_builder->SelectedHeroesCount(), 2);
}

} // namespace
} // namespace greenhold::battle
