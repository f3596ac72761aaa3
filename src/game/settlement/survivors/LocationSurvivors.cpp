#include "game/settlement/survivors/LocationSurvivors.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/di/Context.h"
#include "game/economy/supplies/StorageView.h"
#include "game/settlement/actors/SkinParts.h"
#include "game/settlement/combat/FighterWeapons.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/survivors/WorkerBehaviour.h"

namespace greenhold::settlement {
namespace {

constexpr Vec3 SpawnCentre{3, 0, 3};
constexpr float SpawnRadius = 20;
// Ahead of whatever else the trigger starts, which may look for the newcomer.
constexpr int TriggerOrder = -1000;
// What a fighter's blow or shot deals before upgrades and effects.
constexpr float FighterBaseDamage = 8;

} // namespace

REGISTER(HeroesSceneList);
REGISTER(PremiumHeroesList);
REGISTER(HeroesSettings);

void HeroesSceneList::Validate() const {
    if (Workers.empty()) throw Error("it needs a kind of worker");
    for (const IdleHeroSpawnData& entry : IdleHeroes)
        if (!IdleHero || !entry.Hero) throw Error("an idle figure needs its hero, and the list an idleHero");
}

void HeroesSettings::Validate() const {
    if (!Prefab || !FighterPrefab || !RobotPrefab) throw Error("it needs a prefab, a fighterPrefab and a robotPrefab");
}

InGameSurvivor& SurvivorsFactory::CreateHeroObject(Survivor& soul) {
    const SurvivorData& kind = soul.Data;
    const auto& source = kind.IsFighter ? _settings.FighterPrefab
                         : kind.IsRobot ? _settings.RobotPrefab
                                        : _settings.Prefab;
    InGameSurvivor& survivor = Instantiate(source, &_instantiator.GetInstantiateHolder());
    Object& body = survivor.Owner();
    auto& context = body.Require<Context>();
    context.GetContainer().BindInstance(soul);
    if (kind.IsFighter && kind.IsMeleeAttack)
        context.GetContainer().Bind<MeleeAttacker>(std::ref(body), FighterBaseDamage, std::cref(kind.ShooterStats));
    else if (kind.IsFighter)
        context.GetContainer().Bind<FighterShooter>(std::ref(body), FighterBaseDamage, std::cref(kind.ShooterStats));
    context.Run();
    _healthBars.AddAlivable(*survivor.GetDestructible(), HitSource::Game);
    _biomes.AddReactor(survivor.BiomeReactor());

    SetSkin(survivor, *body.GetInChildren<Skin>());
    LoadSkin(survivor);
    auto& backpack = context.GetContainer().Resolve<Storage>();
    backpack.SetView(*body.GetInChildren<StorageView>());
    backpack.SetCapacity(BackpackCapacity);
    if (kind.IsFighter)
        survivor.SetTool(kind.DefaultWeapon, kind.DefaultWeaponScale);
    else if (!kind.IsRobot)
        body.Require<WorkerBehaviour>().Setup(kind.StatesConfig);
    return survivor;
}

void SurvivorsFactory::SetSkin(InGameSurvivor& survivor, Skin& skin) {
    Skin* previous = survivor.SkinController().CurrentSkin();
    survivor.SkinController().SetSkin(skin);
    for (auto* attacher : survivor.Owner().GetAllInChildren<BoneAttacher>(Inactive::Include))
        survivor.SkinController().AddBoneAttacher(*attacher);
    if (!previous) return;
    previous->Owner().SetActive(false);
    Destroy(previous->Owner());
}

Task<> SurvivorsFactory::LoadSkin(Ref<InGameSurvivor> survivor) {
    const Ref<Object> skin = co_await _instantiator.Instantiate(survivor->Soul().Data.Skin);
    if (!survivor) co_return Destroy(*skin);
    Instantiator::ApplyInstantiate(*skin, survivor->Owner());
    SetSkin(*survivor, skin->Require<Skin>());
    survivor->SkinLoaded = true;
}

const SurvivorData& LocationSurvivors::GetNewWorkerData() const {
    for (const SurvivorData* kind : _heroes.Workers)
        if (std::ranges::none_of(All, [kind](const Survivor* soul) { return &soul->Data == kind; })) return *kind;
    return *Random::Pick(_heroes.Workers);
}

int LocationSurvivors::GetWorkersCount() const {
    return static_cast<int>(std::ranges::count_if(
        InGame, [](const auto& each) { return each->Soul().Data.IsCommonWorker && !each->Soul().Data.IsRobot; }));
}

bool LocationSurvivors::IsAllSkinsLoaded() const {
    return std::ranges::all_of(InGame, [](const auto& each) { return each->SkinLoaded; });
}

Task<> LocationSurvivors::AsyncInitialize() {
    for (const auto& [data, trigger] : Entries()) {
        if (trigger && !_triggers.IsHappened(*trigger))
            _triggers.AddListener(*trigger, this, &LocationSurvivors::OnTriggerFired, TriggerOrder);
        else
            Spawn(*data, false);
    }
    SurvivorsInitialized.Raise();
    return {};
}

FormulaVariables LocationSurvivors::AddVariables() {
    const auto souls = [this](bool withWorkers) {
        return static_cast<float>(std::ranges::count_if(All, [=](const Survivor* soul) {
            return !soul->Data.IsRobot && (withWorkers || !soul->Data.IsCommonWorker);
        }));
    };
    return {{"survivors_count", [=] { return souls(true); }},
            {"workers_count", [this] { return static_cast<float>(GetWorkersCount()); }},
            {"heroes_count", [=] { return souls(false); }}};
}

std::vector<HeroSpawnData> LocationSurvivors::Entries() const {
    std::vector<HeroSpawnData> entries = _heroes.UnlockByTrigger;
    entries.insert(entries.end(), _premiumHeroes.Heroes.begin(), _premiumHeroes.Heroes.end());
    return entries;
}

void LocationSurvivors::OnTriggerFired(const GameObserver& trigger) {
    const std::vector<HeroSpawnData> entries = Entries();
    SpawnHero(*std::ranges::find(entries, &trigger, &HeroSpawnData::Trigger)->Survivor);
}

Survivor& LocationSurvivors::Spawn(const SurvivorData& data, bool isAwake) {
    Survivor& soul = _souls.emplace_back(data.Key, data);
    All.Add(&soul);
    Guarded(typeid(*this), [&] {
        InGameSurvivor& survivor = _factory.CreateHeroObject(soul);
        Object& body = survivor.Owner();
        body.SetName("Survivor-" + data.NameKey);
        const Vec2 offset = Random::InsideUnitCircle() * SpawnRadius;
        body.SetPosition(SpawnCentre + Vec3(offset.x, 0, offset.y));
        SurvivorObjects[&soul] = survivor;
        if (isAwake) Instantiator::ApplyInstantiate(body);
        InGame.Add(survivor);
    });
    for (const HeroEffectData* effect : data.Effects)
        Guarded(typeid(*effect), [&] {
            _effects.push_back(effect->MakeFor(_scene, soul));
            _effects.back()->Apply();
        });
    return soul;
}

} // namespace greenhold::settlement
