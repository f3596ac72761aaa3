/*
 * Builds the squad and the units in it, gives them stats and health bars, and takes the dead out
 * of the squad's hierarchy. CreateSquad comes first, as the methods that make units dereference
 * the squad it stores. Named heroes come in two steps: one call instantiates them at squad
 * building, and SetupHeroes later joins them to the squad and loads their stats, while a default
 * unit gets both in a single Create. Companions join first and receive health and bars in
 * SetupAdditionalHeroes, which reads the squad's summed powers. Deaths arrive through the event
 * that Initialize subscribes to.
 */
#include "game/battle/squad/HeroesFactory.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/SquadPower.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {
namespace {

// Binds the heroes factory, which makes the squad.
class HeroesFactoryInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_assets);
        container.Bind<HeroesFactory>();
    }

    SquadAssets* _assets = nullptr;

    DESCRIBE(HeroesFactoryInstaller, (Installer), _assets);
};

} // namespace

REGISTER(SquadAssets);
REGISTER(HeroesFactoryInstaller);

void SquadAssets::Validate() const {
    if (!Squad || !DefaultUnit || !DefaultGreenUnit || !DefaultWeapon)
        throw Error("squad, defaultUnit, defaultGreenUnit and defaultWeapon are needed");
    // The squad's move bounds are taken from half this width, so at 0 or below the left bound
    // would lie to the right of the right one.
    if (FieldWidth <= 0) throw Error("fieldWidth must be above 0");
}

// The assets and the events are held by reference and must outlive the factory. The pointers may
// be null, and each use decides what then happens: no storage means grade 0, no tracker means no
// bars.
HeroesFactory::HeroesFactory(const SquadAssets& assets, HeroesEvents& events, HeroesInfoCollection* heroes,
                             HeroesStorage* storage, BattleLevelsProgression* progression, HealthTracker* healthTracker,
                             const HealthViewTemplates* healthViews)
    : _assets(assets),
      _events(events),
      _heroes(heroes),
      _storage(storage),
      _progression(progression),
      _healthTracker(healthTracker),
      _healthViews(healthViews) {}

// Links both ways: the factory binds heroes to the upgrades as it makes their bars, and the
// upgrades get the factory here. Bars made before this call are plain ones.
void HeroesFactory::Inject(IHeroUpgradeViews* upgradeViews, HeroesUpgrade* heroesUpgrade) {
    _upgradeViews = upgradeViews;
    _heroesUpgrade = heroesUpgrade;
    if (_heroesUpgrade) _heroesUpgrade->SetHeroesFactory(*this);
}

void HeroesFactory::Initialize() {
    _events.Died.Subscribe(this, &HeroesFactory::HandleDeath);
}

HeroesSquad& HeroesFactory::CreateSquad() {
    HeroesSquad& squad = Instantiate(_assets.Squad);
    _squad = &squad;
    squad.SubscribeEvents(_events);
    squad.SetLevelBounds(_assets.FieldWidth);
    squad.SetWeapon(*_assets.DefaultWeapon);
    if (_progression)
        squad.ShootingAudioHandler().SetCurrentLevel(_progression->CurrentLocationIndex(),
                                                     _progression->CurrentLevelIndex());
    return squad;
}

// The unit is moved to its point before squad.Add, because Add measures the squad's centre and
// width from the units' local positions.
Hero* HeroesFactory::Create(const TemplateOf<Hero>& source) {
    HeroesSquad& squad = *_squad;
    if (squad.IsFull()) return nullptr;
    SquadPoint* point = squad.FreePoint();
    if (!point) return nullptr;
    Hero& hero = Instantiate(source, squad.UnitsContainer());
    hero.Owner().SetLocalPosition(point->Position);
    hero.Owner().SetLocalRotation(NoRotation);
    point->Place(hero);
    squad.Add(hero);
    CreateHealthBar(hero);
    // Only a default unit has its stats worked out from the squad's power; a named one made from a
    // template leaves here without LoadStats.
    if (hero.Name != HeroName::Default) return &hero;
    // The squad's power was summed before these stats, as a default unit's gun alone is counted.
    hero.LoadStats(DefaultUnitStatsCalculator::GetStats(squad.PowerInfo().AverageInitialBattlePower));
    // The current health is set apart from the stats, so it has to follow LoadStats to start at
    // the loaded value.
    hero.Health->SetValue(hero.Stats.Health());
    return &hero;
}

// The hero gets only its name, level and body here. It hangs under the squad's container but is
// not in the squad's list until SetupHeroes adds it.
Hero& HeroesFactory::Create(HeroName name, Vec3 position, int level) {
    if (!_heroes) throw Error("Heroes are made from the heroes' collection, which this scene lacks");
    const HeroConfig& config = *(*_heroes)[name].HeroConfig;
    if (!config.Prefab) throw Error("Hero {} has no battle unit", name);
    Object& body = Instantiate(*config.Prefab, position, NoRotation, _squad->UnitsContainer());
    Hero& hero = body.Require<Hero>();
    hero.Name = name;
    hero.Level = level;
    GrowIn(body);
    return hero;
}

void HeroesFactory::SetupHeroes(std::span<const Ref<Hero>> placed) {
    HeroesSquad& squad = *_squad;
    for (int index = 0; index < static_cast<int>(placed.size()); ++index) {
        Hero* hero = placed[index].Get();
        // An empty point is skipped but still uses up its index: with heroes at 0 and 2, the
        // second one goes to point 2, not 1.
        if (!hero) continue;
        SquadPoint& point = squad.SquadPoints().GetPointToPlace(index);
        point.Place(*hero);
        // The hero keeps its place from squad building; the point learns it, so that a unit that later takes
        // the point after this hero's death stands there too.
        point.Position = hero->Owner().LocalPosition();
        squad.Add(*hero);
        const HeroConfig& config = *(*_heroes)[hero->Name].HeroConfig;
        // Without a storage the hero counts as grade 0.
        const int grade = _storage ? _storage->AllHeroes().At(hero->Name)->Grade : 0;
        hero->LoadStats(config.Stats(hero->Level), config.GradeStats(grade));
        hero->Health->SetValue(hero->Stats.Health());
        // Taken after LoadStats, so that the saved initial stats are those of the hero's level and
        // grade.
        hero->Stats.SaveInitial();
        CreateHealthBar(*hero);
    }
}

void HeroesFactory::TrySpawnAdditionalHero(const TemplateOf<AdditionalHero>& source) {
    HeroesSquad& squad = *_squad;
    // The name is read from the template's prototype, so a duplicate is turned down before
    // anything is instantiated.
    if (squad.GetAdditionalHero(source->Prototype().Require<AdditionalHero>().Name)) return;
    AdditionalHero& companion = Instantiate(source, squad.UnitsContainer());
    companion.Owner().SetRotation(NoRotation);
    squad.Add(companion);
    GrowIn(companion.Owner());
}

void HeroesFactory::RemoveAdditionalHero(AdditionalHeroName name) {
    HeroesSquad& squad = *_squad;
    AdditionalHero* companion = squad.GetAdditionalHero(name);
    if (!companion) return;
    // Leaves the squad before it is destroyed, which also moves a remaining companion to its new
    // place.
    squad.RemoveAdditional(*companion);
    Destroy(companion->Owner());
}

void HeroesFactory::SetupAdditionalHeroes() {
    HeroesSquad& squad = *_squad;
    const int heroCount = static_cast<int>(squad.Heroes().size());
    // The powers are shared by the number of heroes, so with none there is no share to give.
    if (heroCount == 0) return;
    for (const Ref<AdditionalHero>& companion : squad.AdditionalHeroes()) {
        const std::optional<HeroStats> stats =
            DefaultUnitStatsCalculator::GetStats(companion->Name, squad.PowerInfo(), heroCount);
        // A companion kind without calculated stats keeps those it has and gets no bar either.
        if (!stats) continue;
        companion->LoadStats(*stats);
        companion->Health->SetValue(companion->Stats.Health());
        if (_healthTracker && _healthViews && _healthViews->HeroHealthView) {
            HealthView& view = Instantiate(_healthViews->HeroHealthView, _healthTracker->Container());
            _healthTracker->TrackHeroHealth(*companion->Health, view);
        }
    }
}

// Tries the bar with upgrade marks first and falls back to the plain one. The tracker is checked
// here for both, as CreateHealthBarWithUpgrade uses it unchecked.
void HeroesFactory::CreateHealthBar(Hero& hero) {
    if (!_healthTracker || CreateHealthBarWithUpgrade(hero)) return;
    if (!_healthViews || !_healthViews->HeroHealthView) return;
    HealthView& view = Instantiate(_healthViews->HeroHealthView, _healthTracker->Container());
    _healthTracker->TrackHeroHealth(*hero.Health, view);
}

// Returns false, with nothing created, when the hero should get a plain bar. A missing progression
// does not hold the marks back; only one whose intro is unfinished does.
bool HeroesFactory::CreateHealthBarWithUpgrade(Hero& hero) {
    if (hero.Name == HeroName::Default || !_upgradeViews || !_heroes ||
        (_progression && !_progression->IntroFinished()))
        return false;
    HeroUpgradeView* view = _upgradeViews->CreateHeroUpgradeView(_healthTracker->Container());
    if (!view) return false;
    view->Load((*_heroes)[hero.Name].Icons.Head);
    _healthTracker->TrackHeroHealth(*hero.Health, view->HealthView());
    if (_heroesUpgrade) _heroesUpgrade->Bind(hero, *view);
    return true;
}

void HeroesFactory::HandleDeath(ISquadMember& member) {
    Object& body = member.Transform();
    // Leaving the container keeps the body from moving on with the squad. Without a road the
    // parent is null.
    body.SetParent(_road.Get());
    // In the arena the body lies where it fell, for the rest of the fight.
    if (_squad && _squad->StateMachine().IsIn<JoystickRunSquadState>()) {
        Vec3 position = body.Position();
        position.y = 0.1f;
        body.SetPosition(position);
        return;
    }
    auto* hero = body.Get<Hero>();
    Sink(hero ? hero->Sinking() : static_cast<Scope*>(&body), &body);
}

Task<> HeroesFactory::Sink(Scope* body, Ref<Object> object) {
    co_await Delay(2);
    co_await Tween::MoveY(body, object, -1, 1);
    // The body is switched off rather than destroyed, so a dead hero still held by the squad can
    // be brought back.
    object->SetActive(false);
}

// Stretches the body from 0.4 of its height to 1.2 and settles at the height it came with: a scale
// of 2 runs 0.8, 2.4, 2.
void HeroesFactory::GrowIn(Object& body) {
    const float height = body.LocalScale().y;
    Tween::Sequence(&body)
        .Append(Tween::ScaleY(&body, body, height * 1.2f, 0.3f).From(height * 0.4f))
        .Append(Tween::ScaleY(&body, body, height, 0.1f));
}

} // namespace greenhold::battle
