#pragma once

#include <span>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold {
class BattleLevelsProgression;
class HeroesInfoCollection;
class HeroesStorage;
} // namespace greenhold

namespace greenhold::battle {

class AdditionalHero;
class HealthTracker;
class HeroesUpgrade;
class IHeroUpgradeViews;
struct HealthViewTemplates;

// What the squad is made from.
struct SquadAssets : Asset {
    TemplateOf<HeroesSquad> Squad;
    TemplateOf<Hero> DefaultUnit;
    // Riruded's helpers.
    TemplateOf<Hero> DefaultGreenUnit;
    // The gun of every unit that is not a named hero.
    WeaponConfig* DefaultWeapon = nullptr;
    // Of the road, which the squad is held inside.
    float FieldWidth = 12;

    void Validate() const;
    DESCRIBE(SquadAssets, (Asset), Squad, DefaultUnit, DefaultGreenUnit, DefaultWeapon, FieldWidth);
};

// Makes the battle's squad and every unit in it, and lays the dead down. Owned by the battle scene's context.
class HeroesFactory : public Service, public IInitializable {
public:
    // Without a tracker and its views the units have no health bars.
    HeroesFactory(const SquadAssets& assets, HeroesEvents& events, HeroesInfoCollection* heroes, HeroesStorage* storage,
                  BattleLevelsProgression* progression, HealthTracker* healthTracker,
                  const HealthViewTemplates* healthViews);

    // Both are of the battle's scene: the views of the heroes' upgrades, and the upgrades that they show. Without
    // them every unit gets a plain bar.
    void Inject(IHeroUpgradeViews* upgradeViews, HeroesUpgrade* heroesUpgrade);
    void Initialize() override;

    HeroesSquad& CreateSquad();
    // Joins the squad at its lowest free point; null when the squad is full.
    Hero* Create(const TemplateOf<Hero>& source);
    Hero* CreateDefaultUnit() { return Create(_assets.DefaultUnit); }
    Hero* CreateDefaultGreenUnit() { return Create(_assets.DefaultGreenUnit); }
    // A named hero standing at squad building, not yet in the squad.
    Hero& Create(HeroName name, Vec3 position, int level);
    // The heroes of squad building's place points, by the points' indices; a free point is null.
    void SetupHeroes(std::span<const Ref<Hero>> placed);
    // Dead bodies stay on this as it moves; without one they stay where they fell.
    void SetRoad(Object& road) { _road = &road; }
    void HandleDeath(ISquadMember& member);
    // A named hero's bar shows its head and the marks of its upgrade, outside the campaign's intro.
    void CreateHealthBar(Hero& hero);
    // Joins a rewarded companion to the squad, growing in at its place; nothing when one of its name is there.
    void TrySpawnAdditionalHero(const TemplateOf<AdditionalHero>& source);
    void RemoveAdditionalHero(AdditionalHeroName name);
    // As the run starts: each companion's health and blow, from the squad's powers shared among its heroes.
    void SetupAdditionalHeroes();

    HeroesSquad* Squad() const { return _squad.Get(); }

private:
    bool CreateHealthBarWithUpgrade(Hero& hero);
    Task<> Sink(Scope* body, Ref<Object> object);
    void GrowIn(Object& body);

    const SquadAssets& _assets;
    HeroesEvents& _events;
    HeroesInfoCollection* _heroes;
    HeroesStorage* _storage;
    BattleLevelsProgression* _progression;
    HealthTracker* _healthTracker;
    const HealthViewTemplates* _healthViews;
    IHeroUpgradeViews* _upgradeViews = nullptr;
    HeroesUpgrade* _heroesUpgrade = nullptr;
    Ref<HeroesSquad> _squad;
    Ref<Object> _road;
};

} // namespace greenhold::battle
