#include "game/settlement/survivors/InGameSurvivor.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/green/GreenAreas.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {
namespace {

constexpr float MaxHealth = 35;
constexpr float GoodHealthShare = 0.3f;

// Binds into the survivor's own context, which has been given the soul.
class SurvivorInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<Storage>();
        if (_bindSurvivorHarvester) container.Bind<SurvivorHarvester>().NonLazy();
        container.Bind<ItemsInHand>();
        container.BindInstance(Owner().Require<InGameSurvivor>());
        container.Bind<SurvivorBiomeReactor>(std::ref(Owner())).NonLazy();
    }

    bool _bindSurvivorHarvester = true;

    DESCRIBE(SurvivorInstaller, (Installer), _bindSurvivorHarvester);
};

void SetPlaying(const Ref<ParticleSystem>& effect, bool isPlaying) {
    if (effect) isPlaying ? effect->Play() : effect->Stop();
}

} // namespace

REGISTER(InGameSurvivor);
REGISTER(SurvivorInstaller);

void InGameSurvivor::Inject(Survivor& soul, IBiomeReactor& biomeReactor, CharacterSkinController& skinController,
                            Attachments& attachments, const Tools& tools, INavAgent& navAgent,
                            const VODESettings* green) {
    _soul = &soul;
    _healingPause = green ? green->RestoreDelayAfterHit : 0;
    _biomeReactor = &biomeReactor;
    _skinController = &skinController;
    _attachments = &attachments;
    _tool.Bind(attachments, tools);
    _destructible = std::make_unique<Destructible>(Owner(), nullptr, MaxHealth, 2);
    skinController.SkinChanged.Subscribe(this,
                                         [this] { _destructible->Height = _skinController->CurrentSkin()->Height; });
    _destructible->Health.Changed.Subscribe(this, [this](float health, Destructible*) {
        if (health < _destructible->MaxHealth * GoodHealthShare) _isRecovering = true;
        if (health >= _destructible->MaxHealth) _isRecovering = false;
    });
    navAgent.SetMovingSpeed(MoveSpeed.ResultValue());
    MoveSpeed.Recalculated.Subscribe(&navAgent, [&navAgent](float speed, float) { navAgent.SetMovingSpeed(speed); });
}

void InGameSurvivor::Hit(float damage, DamageType type) {
    if (type != DamageType::Radiation && _healingPause > 0) {
        _isHealingHeld = true;
        _healingHold.CancelWork();
        After(&_healingHold, _healingPause, [this] { _isHealingHeld = false; });
    }
    _destructible->Hit(damage, type, Position());
}

bool InGameSurvivor::IsInGoodHealth() const {
    return !_isRecovering && _destructible->Health.Value() >= _destructible->MaxHealth * GoodHealthShare;
}

void InGameSurvivor::SetTool(Tool tool, float scale) {
    if (Object* item = _tool.Set(tool)) item->SetLocalScale(item->LocalScale() * scale);
}

void InGameSurvivor::SetAccelerated(bool isEnabled, bool withEffects) {
    _isAccelerated = isEnabled;
    _hasAccelerationEffects = isEnabled && withEffects;
    InterruptRequest |= _hasAccelerationEffects;
    SetPlaying(_accelerationVfx, _hasAccelerationEffects);
    SetPlaying(_tapAccelerationVfx, isEnabled && !withEffects);
}

// What is loaded from here on is of the order's kind; a load already carried keeps its own.
void SurvivorHarvester::SetDeliveryOrder(std::shared_ptr<DeliveryOrder> order) {
    if (order && LoadedCount() == 0) _loadedType = order->Type();
    _order = std::move(order);
}

float SurvivorHarvester::GetGatheringTime(const ISuppliesSource& source, float& multiplicator) const {
    const ModValue& time = _soul.WorkTime(GatheringWorkOf(source.Type()));
    multiplicator = time.ResultValue() / time.BaseValue();
    return time.ResultValue();
}

IBuildingWithWorker* SurvivorHarvester::BuildingWork() const {
    return _assignator ? _assignator->GetWork(_soul) : nullptr;
}

} // namespace greenhold::settlement
