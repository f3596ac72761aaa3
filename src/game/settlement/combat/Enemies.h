#pragma once

#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {

class CollectablesDropper;
class Enemy;
struct Skin;

// The kinds that the combat statistic counts, and that tasks ask for; content adds more in `kinds/settlement-enemies`.
enum class EnemyType { Insect = 0, Ghoul = 1, Raider = 2 };
DESCRIBE_ENUM(EnemyType, Insect, Ghoul, Raider)

} // namespace greenhold::settlement

template <>
struct greenhold::OpenEnum<greenhold::settlement::EnemyType> {
    static constexpr std::string_view Folder = "kinds/settlement-enemies";
    static constexpr settlement::EnemyType ValueAt(int index) {
        return static_cast<settlement::EnemyType>(100 + index);
    }
};

namespace greenhold::settlement {

// How much shooters want to hit a target: the higher, the sooner.
enum class TargetPriority { None = 0, Low = 1, Medium = 2, High = 3 };
DESCRIBE_ENUM(TargetPriority, None, Low, Medium, High)

// The clips of a hostile creature; raiders, free enemies and the boss share it.
struct EnemyAnimationSet : Asset {
    Clip* Attack = nullptr;
    Clip* Die = nullptr;
    ClipTransition Walk;
    ClipTransition AggressiveRun;
    ClipTransition Stunned;
    // The first is its idle.
    std::vector<Clip*> Idles;
    // A raider walks with one of them, picked at random.
    std::vector<Clip*> WalkClips;

    void Validate() const;
    DESCRIBE(EnemyAnimationSet, (Asset), Attack, Die, Walk, AggressiveRun, Stunned, Idles, WalkClips);
};

// One kind of hostile creature of the settlement.
struct EnemyData : Asset {
    TemplateOf<Enemy> Prefab;
    TemplateOf<Skin> SkinPrefab;
    settlement::EnemyType EnemyType = EnemyType::Insect;
    EnemyAnimationSet* AnimationSet = nullptr;
    // Shown over it once the player has tapped it.
    Sprite* Icon = nullptr;
    // Gems dropped by a death that is rewarded, with that chance in 0..1.
    int DropCount = 0;
    float DropChance = 0;
    float IdleMoveSpeed = 1;
    float InFightMoveSpeed = 5;
    // A wandering one picks a survivor within it.
    float AggressiveRange = 10;
    float AttackRange = 2;
    // Seconds between two attacks.
    float AttackCountdown = 1.5f;
    float Damage = 1;
    settlement::DamageType DamageType = DamageType::Undefined;
    float MaxHealth = 0;
    TargetPriority TakeDamagePriority = TargetPriority::None;

    void Validate() const;
    DESCRIBE(EnemyData, (Asset), Prefab, SkinPrefab, EnemyType, AnimationSet, Icon, DropCount, DropChance,
             IdleMoveSpeed, InFightMoveSpeed, AggressiveRange, AttackRange, AttackCountdown, Damage, DamageType,
             MaxHealth, TakeDamagePriority);
};

// Every hostile target of the settlement, with the kind that it was entered as. Owned by the settlement's context.
class Enemies : public Service {
public:
    class Alive;

    Enemies() : _enemies(InitialSlots) {}

    void RegisterEnemy(Destructible& enemy, const EnemyData& data);
    // Raises `Removed` whether or not it was registered.
    void RemoveEnemy(Destructible& enemy, bool hasReward);
    // The registered ones that are alive when the walk comes to them, in slot order.
    Alive GetEnemies() const;
    // What it was last registered as, also after it has died; throws for one never registered.
    const EnemyData& GetTempData(const Destructible& enemy) const;
    std::size_t SlotCount() const { return _enemies.size(); }

    Event<Destructible&> Added;
    Event<Destructible&, bool> Removed;

private:
    static constexpr std::size_t InitialSlots = 128;

    void OnDie(Destructible& enemy, Destructible::DieArgs);

    std::vector<Ref<Destructible>> _enemies;
    // Kept for good, so that the listeners of a death can still ask; the handles never mistake a new target for a
    // gone one at the same address.
    std::unordered_map<Ref<Destructible>, const EnemyData*> _temp;
};

// Where the wandering creatures come from, which a task that asks for kills shows while none is about. Named by the
// combats' installer. Owned by the settlement's context.
class EnemyDens : public Service {
public:
    EnemyDens(Ref<Object> insects, Ref<Object> ghouls) : _insects(std::move(insects)), _ghouls(std::move(ghouls)) {}

    // Null for a kind without a den, or where the scene has none.
    const Object* Of(EnemyType type) const {
        const Ref<Object>& den = type == EnemyType::Insect ? _insects : type == EnemyType::Ghoul ? _ghouls : _none;
        return den ? &*den : nullptr;
    }

private:
    Ref<Object> _insects;
    Ref<Object> _ghouls;
    Ref<Object> _none;
};

// A walk over the slots that yields each live target as it reaches it, so deaths during the walk are skipped.
class Enemies::Alive {
public:
    class Iterator {
    public:
        using value_type = Destructible*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const std::vector<Ref<Destructible>>* slots, std::size_t index) : _slots(slots), _index(index) {
            Skip();
        }
        Destructible* operator*() const { return (*_slots)[_index].Get(); }
        Iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        // The end is read at each step, as a registration may grow the slots during the walk.
        bool operator==(std::default_sentinel_t) const { return _index >= _slots->size(); }

    private:
        void Skip() {
            while (_index < _slots->size() && !IsLive((*_slots)[_index])) ++_index;
        }
        static bool IsLive(const Ref<Destructible>& slot) { return slot && slot->IsAlive; }

        const std::vector<Ref<Destructible>>* _slots = nullptr;
        std::size_t _index = 0;
    };

    explicit Alive(const std::vector<Ref<Destructible>>& slots) : _slots(&slots) {}
    Iterator begin() const { return {_slots, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    const std::vector<Ref<Destructible>>* _slots;
};

// Drops gems, by the kind's chance, where a rewarded enemy died. Owned by the settlement's context.
class EnemiesDropGemsAfterDie : public Service {
public:
    EnemiesDropGemsAfterDie(CollectablesDropper& dropper, Enemies& enemies);

private:
    void OnRemoved(Destructible& enemy, bool hasReward);

    CollectablesDropper& _dropper;
    Enemies& _enemies;
};

} // namespace greenhold::settlement
