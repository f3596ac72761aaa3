/*
 * Runs frozen survivors' capsules from their place on the road to the worker that steps out. The
 * storage maps a level to its capsule, CreateCapsule puts it on a step, and the capsule registers
 * itself with the system in OnStart. The house trigger decides what a tap does: before it a
 * tooltip leads to the build menu, after it the capsule can lose health. At zero health Open fires
 * the capsule's own trigger, and the system, listening to it, adds a worker and places its body
 * beside the capsule. The fired triggers are the shared record of what is open.
 */
#include "game/settlement/capsules/CryoCapsules.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/async/Waits.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkersSpawner.h"
#include "game/settlement/tasks/TaskKinds.h"

namespace greenhold::settlement {
namespace {

constexpr int ListenerOrder = -1000;
// ShowCraftWindow tries the groups in this order, so an earlier house is offered before a later
// one.
constexpr std::array Houses{EstateGroup::HOUSE_1, EstateGroup::HOUSE_2, EstateGroup::HOUSE_3, EstateGroup::HOUSE_4};
constexpr Vec3 TooltipOffset{0, 4, 0};
constexpr float TooltipSeconds = 3;
constexpr float TooltipShrinkSeconds = 0.35f;
// Also the time the lid takes to swing, so the light comes on as the lid comes to rest.
constexpr float LightDelay = 1.25f;
constexpr float LightSeconds = 2.65f;
// Counted from the light going out: an opening lasts 1.25 + 2.65 + 2 = 5.9 seconds before the
// capsule is destroyed.
constexpr float VanishDelay = 2;
constexpr Vec3 ReleasedWorkerOffset{2.5f, 0, 2.5f};
constexpr float WorkerStepOutDelay = 0.5f;

} // namespace

REGISTER(CapsuleData);
REGISTER(CapsuleDataCollection);
REGISTER(CryoCapsuleData);
REGISTER(CryoCapsuleBehaviour);
REGISTER(CryoCapsuleInstaller);

void CapsuleData::Validate() const {
    if (UnlockLevel < 1) throw Error("unlockLevel must be 1 or more");
    if (!CapsuleMapPrefab) throw Error("it needs the capsule to put on the road");
    if (!Observer) throw Error("it needs the trigger that its opening fires");
}

void CapsuleDataStorage::Initialize() {
    _items = {};
    for (const CapsuleData* capsule : _collection) {
        if (_items.Contains(capsule->UnlockLevel)) throw Error("level {} has two capsules", capsule->UnlockLevel);
        _items[capsule->UnlockLevel] = capsule;
    }
}

// Null is the ordinary answer for a level without a capsule, and CreateCapsule relies on it to
// leave the step empty. Otherwise the pointer leads into the asset itself, not to a copy.
const TemplateOf<CryoCapsuleBehaviour>* CapsuleDataStorage::GetMapPrefab(int level) const {
    const CapsuleData* const* capsule = _items.Find(level);
    return capsule ? &(*capsule)->CapsuleMapPrefab : nullptr;
}

void CryoCapsuleData::CheckContent() const {
    if (!HouseObserver) throw Error("it needs the trigger of the first house");
    if (std::ranges::find(GameObservers, nullptr) != GameObservers.end()) throw Error("a capsule's trigger is missing");
}

CryoCapsuleSystem::CryoCapsuleSystem(const CryoCapsuleData& data, CapsuleDataStorage& storage,
                                     GameObserversUpdater& triggers, LevelEstates& estates,
                                     LocationSurvivors& survivors, ConstructionSite& site, TaskGuide& guide,
                                     WorkersSpawner& spawner)
    : _data(data),
      _storage(storage),
      _triggers(triggers),
      _estates(estates),
      _survivors(survivors),
      _site(site),
      _guide(guide),
      _spawner(spawner) {
    AddCheat(this, "road-capsules", &CryoCapsuleSystem::PlaceCapsulesInView);
}

void CryoCapsuleSystem::Initialize() {
    // Only triggers still to come get a listener. Capsules opened earlier count towards the limit
    // below but must not release their worker a second time.
    for (const GameObserver* trigger : _data.GameObservers)
        if (!_triggers.IsHappened(*trigger))
            _triggers.AddListener(*trigger, this, &CryoCapsuleSystem::ReleaseWorker, ListenerOrder);
    if (CanOpenCapsule())
        MakeHittable();
    else
        _triggers.AddListener(*_data.HouseObserver, this, &CryoCapsuleSystem::MakeHittable, ListenerOrder);
    RefreshWorkersLimit();
}

bool CryoCapsuleSystem::CanOpenCapsule() const {
    return _triggers.IsHappened(*_data.HouseObserver);
}

// Counts fired triggers rather than capsule objects, since an opened capsule destroys itself and
// leaves the list.
int CryoCapsuleSystem::OpenedCount() const {
    return static_cast<int>(std::ranges::count_if(
        _data.GameObservers, [this](const GameObserver* trigger) { return _triggers.IsHappened(*trigger); }));
}

void CryoCapsuleSystem::AddCapsule(CryoCapsuleBehaviour& capsule) {
    _capsules.emplace_back(&capsule);
    // A capsule placed after the house step would otherwise never be opened.
    if (CanOpenCapsule()) capsule.MakeHittable();
}

void CryoCapsuleSystem::RemoveCapsule(CryoCapsuleBehaviour& capsule) {
    // Empty references are dropped in the same pass, which also keeps the comparison from
    // dereferencing one.
    std::erase_if(_capsules, [&capsule](const Ref<CryoCapsuleBehaviour>& each) { return !each || &*each == &capsule; });
}

void CryoCapsuleSystem::MakeHittable() {
    for (const Ref<CryoCapsuleBehaviour>& capsule : _capsules)
        if (capsule) capsule->MakeHittable();
}

void CryoCapsuleSystem::ShowCraftWindow() {
    if (!_site.IsIdle()) return;
    const Estate* chosen = nullptr;
    for (const EstateGroup group : Houses) {
        if (!_estates.IsGroupExist(group)) continue;
        chosen = _estates.GetLeadRecord(group).Estate;
        // Stops at the first group whose lead is below the group's size: with sizes of 3, a lead
        // at level 3 is passed over and one at level 1 is taken. If no group stops the loop, the
        // lead of the last existing group stays chosen.
        if (chosen && chosen->GetLevel() < _estates.GetGroupSize(group)) break;
    }
    if (chosen) _guide.ShowInBuildMenu(*chosen, true);
}

CryoCapsuleBehaviour* CryoCapsuleSystem::CreateCapsule(int level, Object& step) {
    const TemplateOf<CryoCapsuleBehaviour>* prefab = _storage.GetMapPrefab(level);
    if (!prefab) return nullptr;
    auto& capsule = Instantiate(*prefab, step.Position(), step.Rotation(), &step);
    // Both must be set before OnStart registers the capsule: MakeHittable ignores one that is not
    // active, and IsOpened answers false without an observer.
    capsule.SetObserver(_storage.GetCapsuleData(level).Observer);
    capsule.IsActiveCapsule = true;
    return &capsule;
}

void CryoCapsuleSystem::PlaceCapsulesInView() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // In front of whatever the camera looks at.
    const Vec3 centre = CameraUtils::FrustumCenter(*camera) + Vec3{0, 0, -6};
    // Again, it brings the row where the camera looks now.
    if (_cheatRow) return _cheatRow->SetPosition(centre);
    _cheatRow = &Object::Create("CheatCapsules");
    _cheatRow->SetPosition(centre);
    const float spacing = 4.5f;
    // Centres the row on its parent: three capsules stand at -4.5, 0 and 4.5.
    float x = -spacing * static_cast<float>(_storage.Collection().Count() - 1) / 2;
    for (const CapsuleData* capsule : _storage.Collection()) {
        Object& step = Object::Create("Step" + std::to_string(capsule->UnlockLevel), &*_cheatRow);
        step.SetLocalPosition({x, 0, 0});
        CreateCapsule(capsule->UnlockLevel, step);
        x += spacing;
    }
}

void CryoCapsuleSystem::RefreshWorkersLimit() {
    // With none opened, the spawner's count is left as it is rather than set to zero.
    if (const int released = OpenedCount(); released > 0) _spawner.ReleasedCapsulesCount = released;
}

Task<> CryoCapsuleSystem::ReleaseWorker(const GameObserver& trigger) {
    return ReleaseWorkerOf(&trigger);
}

Task<> CryoCapsuleSystem::ReleaseWorkerOf(const GameObserver* trigger) {
    RefreshWorkersLimit();
    Survivor* soul = &_spawner.AddNewWorker();
    _spawner.WorkersCount += 1;
    // The capsule's trigger is saved as it fires, and a kill must not part the worker from it.
    _spawner.Refilled.Raise();
    // The new worker gets its body in the scene some time later; the lookup below is valid only
    // once the map holds it.
    co_await Until([this, soul] { return _survivors.SurvivorObjects.Contains(soul); });
    Ref<InGameSurvivor> survivor = *_survivors.SurvivorObjects.Find(soul);
    // The body may be destroyed during a wait, so the reference is tested again after each one.
    if (!survivor) co_return;
    Object& body = survivor->Owner();
    body.SetActive(false);
    body.SetLocalPosition(Vec3{0});
    body.SetLocalRotation(NoRotation);

    // The capsule outlives its trigger by 4.65 seconds, which normally leaves it here to be found.
    // If it is gone, the worker steps out at its parent's origin.
    const auto capsule = std::ranges::find_if(
        _capsules, [trigger](const Ref<CryoCapsuleBehaviour>& each) { return each && each->Observer() == trigger; });
    if (capsule != _capsules.end()) {
        const Vec3 position = (*capsule)->Owner().Position() + ReleasedWorkerOffset;
        body.SetPosition(position);
        if (const Camera* camera = Camera::Main()) {
            Vec3 toCamera = camera->Owner().Position() - position;
            // Flattened so that the worker turns towards the camera without tilting. Directly
            // below the camera the vector is zero and gives no direction, so the rotation is left
            // alone.
            toCamera.y = 0;
            if (SqrLength(toCamera) > 0) body.SetRotation(LookRotation(toCamera));
        }
    }
    co_await Delay(WorkerStepOutDelay);
    if (!survivor) co_return;
    survivor->InterruptAnimationSequence = _data.ClipTransitions;
    survivor->InterruptRequest = !_data.ClipTransitions.empty();
    body.SetActive(true);
}

void CryoCapsuleBehaviour::Inject(CryoCapsuleSystem& system, TapTap& tapTap, GameObserversUpdater& triggers,
                                  InWorldIndicatorsFactory& indicators) {
    _system = &system;
    _tapTap = &tapTap;
    _triggers = &triggers;
    _indicators = &indicators;
}

bool CryoCapsuleBehaviour::IsHitable() const {
    // IsActiveCapsule goes false as the opening begins, while IsOpened turns true only when the
    // trigger fires 1.25 seconds later; together they shut out hits throughout.
    return IsActiveAndEnabled() && _system->CanOpenCapsule() && IsActiveCapsule && !IsOpened();
}

bool CryoCapsuleBehaviour::IsOpened() const {
    return _observer && _triggers->IsHappened(*_observer);
}

void CryoCapsuleBehaviour::MakeHittable() {
    if (IsOpened() || !IsActiveCapsule) return;
    _destructible->IsAlive = true;
    _destructible->IsHittable = true;
    // Raised after both flags are set, so that listeners see the finished state.
    _destructible->InvokeAliveStateChanged();
}

void CryoCapsuleBehaviour::OnCreate() {
    _destructible = std::make_unique<Destructible>(Owner(), _hitIcon, _maxHealth, _height);
    _destructible->Die.Subscribe(this, [this](Destructible&, Destructible::DieArgs) { Open(); });
    // Taps do not hurt it until the first house stands.
    _destructible->IsAlive = false;
    if (_lightVfx) _lightVfx->SetActive(false);
}

void CryoCapsuleBehaviour::OnStart() {
    _tapTap->Tap.Subscribe(this, &CryoCapsuleBehaviour::OnTap);
    _system->AddCapsule(*this);
    if (IsOpened()) {
        _destructible->IsAlive = false;
        _destructible->IsHittable = false;
        if (_sleepGlow) _sleepGlow->SetActive(false);
    }
    // Not awaited: the check runs on its own a second later and destroys only a capsule that is
    // open by then.
    DestroyIfOpened();
}

Task<> CryoCapsuleBehaviour::DestroyIfOpened() {
    co_await Delay(1);
    if (IsOpened()) Destroy(Owner());
}

void CryoCapsuleBehaviour::OnDestroy() {
    _system->RemoveCapsule(*this);
    if (_inWorldIndicator) _indicators->Remove(_inWorldIndicator, true);
}

void CryoCapsuleBehaviour::OnTap(Object& target, Vec3) {
    // The tap event reports whichever object was touched, hence the comparison with the owner.
    // Once the house stands, taps are for damage, and a tooltip already showing is not doubled.
    if (&target != &Owner() || _system->CanOpenCapsule() || !IsActiveCapsule || _inWorldIndicator) return;
    ShowTooltip();
}

Task<> CryoCapsuleBehaviour::ShowTooltip() {
    CryoCapsuleInWorldIndicator& tooltip = _indicators->CreateCryoCapsule(Owner(), TooltipOffset);
    _inWorldIndicator = &tooltip;
    tooltip.Clicked.Subscribe(this, [this] { _system->ShowCraftWindow(); });
    co_await Delay(TooltipSeconds);
    // OnDestroy may have removed the tooltip meanwhile, so the reference is checked after each
    // wait before the tooltip is touched.
    if (!_inWorldIndicator) co_return;
    tooltip.Owner().SetLocalScale(Vec3{1});
    co_await Tween::Scale(this, &tooltip.Owner(), 0.f, TooltipShrinkSeconds).Ease(Ease::InOutBack);
    if (!_inWorldIndicator) co_return;
    tooltip.Clicked.Clear();
    _indicators->Remove(_inWorldIndicator, true);
    // Emptying the reference lets OnTap show a tooltip again.
    _inWorldIndicator = {};
}

Task<> CryoCapsuleBehaviour::Open() {
    IsActiveCapsule = false;
    if (_sleepGlow) _sleepGlow->SetActive(false);
    if (_lid) Tween::LocalRotate(this, _lid, Vec3{-100, 0, 0}, LightDelay).Ease(Ease::OutBack);
    co_await Delay(LightDelay);
    if (_lightVfx) _lightVfx->SetActive(true);
    if (_dieVfx) {
        Object& burst = Instantiate(*_dieVfx, Owner().Position(), NoRotation);
        burst.SetLocalScale(Vec3{4});
        burst.SetPosition(Owner().Position() + Vec3{0, 4, 0});
    }
    // The point at which the capsule counts as opened: IsOpened is true from here, and the
    // system's listener starts releasing the worker while the capsule still stands.
    if (_observer) _triggers->Shoot(*_observer);
    OnCapsuleDestroyed.Raise();
    co_await Delay(LightSeconds);
    if (_lightVfx) _lightVfx->SetActive(false);
    co_await Delay(VanishDelay);
    Destroy(Owner());
}

void CryoCapsuleInstaller::Install(Container& container) {
    container.BindInstance(*_collection);
    container.Bind<CapsuleDataStorage>();
    // The data goes in by reference because the system keeps a reference to it. NonLazy creates
    // the system even if no capsule asks for it, so its listeners are in place.
    container.Bind<CryoCapsuleSystem>(std::cref(*_data)).NonLazy();
}

} // namespace greenhold::settlement
