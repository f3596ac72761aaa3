#include "game/settlement/survivors/IdleHeroes.h"

#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

// Each figure's template gives its offset from here.
constexpr Vec3 MeetingPoint{-21.5f, 0, -14.8f};
constexpr int IdleTriggerOrder = -1000;

// Keeps its object turning towards the camera, upright.
class IdleHero : public Component {
public:
    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }

private:
    void OnStart() override {
        _leavesOn.AddListener(*_triggers, this, [this] { Destroy(Owner()); });
    }
    void OnUpdate() override {
        constexpr float DegreesPerSecond = 90;
        const Camera* camera = Camera::Main();
        if (!camera) return;
        Vec3 direction = Normalized(camera->Owner().Position() - Owner().Position());
        direction.y = 0;
        const Quat target = LookRotation(direction, Axis::Up);
        Owner().SetRotation(RotateTowards(Owner().Rotation(), target, DegreesPerSecond * Time::Delta()));
    }

    // What brings the same hero in as a survivor, who must not be seen twice.
    ObserverTriggerInfo _leavesOn;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(IdleHero, (Component), _leavesOn);
};

REGISTER(IdleHero);

} // namespace

Task<> IdleHeroesFactory::AsyncInitialize() {
    for (const IdleHeroSpawnData& entry : _heroes.IdleHeroes) {
        if (!entry.Trigger || _triggers.IsHappened(*entry.Trigger))
            Spawn(entry);
        else
            _triggers.AddListener(*entry.Trigger, this, &IdleHeroesFactory::OnTrigger, IdleTriggerOrder);
    }
    co_return;
}

// Of several heroes with one trigger, the others come with the next visit to the scene.
void IdleHeroesFactory::OnTrigger(const GameObserver& trigger) {
    Spawn(*std::ranges::find(_heroes.IdleHeroes, &trigger, &IdleHeroSpawnData::Trigger));
}

void IdleHeroesFactory::Spawn(const IdleHeroSpawnData& entry) {
    Instantiate(*entry.Hero, &Instantiate(*_heroes.IdleHero, MeetingPoint, NoRotation));
}

} // namespace greenhold::settlement
