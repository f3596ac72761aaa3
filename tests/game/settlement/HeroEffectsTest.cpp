#include <functional>

#include "engine/assets/Content.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/offers/HeroEffects.h"
#include "game/settlement/production/WaterConverter.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The specialization multipliers of the heroes' first two levels.
constexpr float AtLevel1 = 1.1f;
constexpr float AtLevel2 = 1.12f;

class HeroEffectsTest : public TownTest {
protected:
    Survivor& Spawn(std::string_view hero) {
        return Get<LocationSurvivors>().SpawnHero(
            Content::Load<SurvivorData>("balance/survivors/heroes/" + std::string(hero)));
    }
    Ref<InGameSurvivor> AnyWorker() {
        for (const Ref<InGameSurvivor>& survivor : Get<LocationSurvivors>().InGame)
            if (survivor && survivor->Soul().Data.IsCommonWorker) return survivor;
        return {};
    }
};

// Each hero's effect, as a factor of the value that it changes: v at the hero's level, or 1/v where it divides. A
// value of the hero's own is compared with that of a hero without effects, whom the same upgrades reach.
TEST_F(HeroEffectsTest, EachHerosEffectFollowsItsLevelFromItsComingOn) {
    using Value = std::function<ModValue&(Survivor&)>;
    const Value ironTime = [](Survivor& hero) -> ModValue& { return hero.WorkTime(WorkType::GatheringIron); };
    const Value sawmillTime = [](Survivor& hero) -> ModValue& { return hero.WorkTime(WorkType::Sawmill); };
    struct Case {
        const char* Hero;
        HeroName Name;
        bool Divides;
        Value Of;
    };
    const Case cases[] = {
        {"eli", HeroName::Eli, false, [this](Survivor&) -> ModValue& { return AnyWorker()->MoveSpeed; }},
        {"robert", HeroName::Robert, true,
         [this](Survivor&) -> ModValue& { return Get<ConstructionPricesManager>().BuildingsPrice; }},
        {"riruded", HeroName::Riruded, false,
         [this](Survivor&) -> ModValue& { return Get<WorkersSpawner>().RecallingDividerTime; }},
        {"micoela", HeroName::Micoela, false,
         [this](Survivor&) -> ModValue& { return Get<WaterConverter>().WaterPurificationMultiplier; }},
        // Gathering gets quicker; the hero's other work, as the mill's, takes longer.
        {"aizek", HeroName::Aizek, true, ironTime},
        {"friday", HeroName::Friday, false, sawmillTime},
    };
    Play("wait 1");
    Survivor& plain = Spawn("black-widow");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Hero);
        const float before = test.Of(plain).ResultValue();
        Survivor& hero = Spawn(test.Hero);
        ModValue& value = test.Of(hero);
        const auto factor = [&](float v) { return before * (test.Divides ? 1 / v : v); };
        EXPECT_FLOAT_EQ(value.ResultValue(), factor(AtLevel1));
        Get<HeroesStorage>().UnlockHero(test.Name);
        Get<HeroesStorage>().LevelUp(test.Name);
        EXPECT_FLOAT_EQ(value.ResultValue(), factor(AtLevel2)) << "a level gained changes it at once";
    }
}

TEST_F(HeroEffectsTest, EveryCommonWorkerIsSpedUpOnceThoseWhoComeLaterToo) {
    Play("wait 1");
    const Ref<InGameSurvivor> present = AnyWorker();
    ASSERT_TRUE(present);
    const float before = present->MoveSpeed.ResultValue();
    Survivor& eli = Spawn("eli");
    EXPECT_FLOAT_EQ(present->MoveSpeed.ResultValue(), before * AtLevel1);
    LocationSurvivors& survivors = Get<LocationSurvivors>();
    const Ref<InGameSurvivor> later =
        survivors.SurvivorObjects.At(&survivors.AddNewWorker(survivors.GetNewWorkerData()));
    EXPECT_FLOAT_EQ(later->MoveSpeed.ResultValue(), present->MoveSpeed.ResultValue());
    // Out of the game and back, a worker keeps the one factor that he had.
    survivors.RemoveInGame(*later);
    survivors.ReAddInGame(*later);
    EXPECT_FLOAT_EQ(later->MoveSpeed.ResultValue(), before * AtLevel1);
    // The hero himself is no common worker.
    const float heroSpeed = survivors.SurvivorObjects.At(&eli)->MoveSpeed.ResultValue();
    EXPECT_FLOAT_EQ(heroSpeed, survivors.SurvivorObjects.At(&eli)->MoveSpeed.BaseValue());
}

TEST_F(HeroEffectsTest, ACheaperBuildingsEffectWithNeitherFlagChangesNothing) {
    ConstructionPriceEffectData none;
    Play("wait 1");
    ConstructionPricesManager& prices = Get<ConstructionPricesManager>();
    const float buildings = prices.BuildingsPrice.ResultValue(), tools = prices.ToolsPrice.ResultValue();
    Survivor& robert = Spawn("robert");
    // Robert's own effect lowers both; a second one without flags adds nothing.
    const float lowered = prices.BuildingsPrice.ResultValue();
    EXPECT_LT(lowered, buildings);
    const std::unique_ptr<ApplyingEffect> effect =
        none.MakeFor(Context::Of(Global<World>().ActiveScene().Root())->GetContainer(), robert);
    effect->Apply();
    EXPECT_FLOAT_EQ(prices.BuildingsPrice.ResultValue(), lowered);
    EXPECT_FLOAT_EQ(prices.ToolsPrice.ResultValue(), tools / AtLevel1);
}

} // namespace
} // namespace greenhold::settlement
