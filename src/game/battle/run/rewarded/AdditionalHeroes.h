#pragma once

#include "game/battle/run/rewarded/GameplayRewarded.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold::battle {

class AdditionalHero;
class HeroesFactory;

// A companion that runs ahead of the squad for the battles it was taken into. It joins at squad building and stays
// for the whole battle.
class AdditionalHeroRewardedItemData : public GameplayRewardedItemData {
public:
    AdditionalHeroRewardedItemData() { Type = GameplayRewardedType::AdditionalHero; }
    std::string Id() const override;
    bool CanActivate(const GameState* from, const GameState* to) const override;
    bool CanActivate(const GameState* current) const override;
    bool CanDeactivate(const GameState*, const GameState*) const override { return false; }

    AdditionalHeroName Name = AdditionalHeroName::BuddyDog;
    TemplateOf<AdditionalHero> Prefab;

    void Validate() const;

private:
    DESCRIBE(AdditionalHeroRewardedItemData, (GameplayRewardedItemData), Name, Prefab);
};

// Brings a rewarded companion into the squad and takes it off again, by the companion's name as the items list it.
// Owned by the battle's context.
class AdditionalHeroesDistributor : public Service, public IGameplayRewardedActivator {
public:
    AdditionalHeroesDistributor(HeroesFactory& factory, const GameplayRewardedItemsConfig& config)
        : _factory(factory), _config(config) {}

    // Throws for an item of another kind.
    void Activate(const GameplayRewardedItemData& item) override;
    // Does nothing for an item of another kind.
    void Execute(const GameplayRewardedItemData& item);
    void PlaceHero(AdditionalHeroName name);
    void Deactivate(const GameplayRewardedItemData& item) override;

private:
    const AdditionalHeroRewardedItemData* Find(AdditionalHeroName name) const;

    HeroesFactory& _factory;
    const GameplayRewardedItemsConfig& _config;
};

// True while the settlement's golem works, the battle robot has not been handed over yet, and the player has come as
// far as the robot's location. Whether the golem works is read once, as the scene makes the condition's check.
class BattleRobotActivatedCondition : public Condition {
public:
    static constexpr std::string_view GolemActiveKey = "golem_active";

    class Robot : public ConditionCheck {
    public:
        Robot(const BattleRobotActivatedCondition& condition, ISaveLoad& saves, const GameplayRewardedDataHolder& data,
              const BattleLevelsProgression& progression);
        bool IsTrue() const override;

    private:
        const GameplayRewardedItemData* _robotData;
        bool _isRobotActive;
        const GameplayRewardedDataHolder& _data;
        const BattleLevelsProgression& _progression;
    };

    std::unique_ptr<ConditionCheck> Check(Container& scene) const override { return scene.Create<Robot>(*this); }

private:
    GameplayRewardedItemData* _robotData = nullptr;

    DESCRIBE(BattleRobotActivatedCondition, (Condition), _robotData);
};

} // namespace greenhold::battle
