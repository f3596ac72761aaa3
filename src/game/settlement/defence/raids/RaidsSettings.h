#pragma once

#include <vector>

#include "engine/navigation/Spline.h"
#include "game/core/startup/Instantiator.h"
#include "game/core/time/TimelineUI.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold {
class VisibleOccasionData;
} // namespace greenhold

namespace greenhold::settlement {

class RaiderBoss;
class SimpleRaider;

// What the player is told is coming.
enum class TDRaidEnemyType { Zombie = 0, Cockroach = 1, Spider = 2, Raider = 3 };
DESCRIBE_ENUM(TDRaidEnemyType, Zombie, Cockroach, Spider, Raider)

// One kind of raider: how it walks a way and what it costs of a raid's power. Its fight and its clips are those of
// the free enemy that it becomes past a fallen gate.
struct RaiderData : Asset {
    TemplateReference Skin;
    EnemyData* CommonEnemy = nullptr;
    int Price = 10;
    // Room kept around it when the line sets off.
    float SpawnDelayRadius = 0.5f;
    float MoveSpeed = 2;

    const EnemyAnimationSet& AnimationSet() const { return *CommonEnemy->AnimationSet; }
    float MaxHealth() const { return CommonEnemy->MaxHealth; }
    float Damage() const { return CommonEnemy->Damage; }
    float AttackCountdown() const { return CommonEnemy->AttackCountdown; }

    void Validate() const;
    DESCRIBE(RaiderData, (Asset), Skin, CommonEnemy, Price, SpawnDelayRadius, MoveSpeed);
};

// One of the three kinds of raid.
struct WaveData : Asset {
    TDRaidEnemyType EnemyType = TDRaidEnemyType::Zombie;
    std::vector<RaiderData*> Types;
    VisibleOccasionData* OccasionData = nullptr;

    void Validate() const;
    DESCRIBE(WaveData, (Asset), EnemyType, Types, OccasionData);
};

// A raid that a trigger brings, some game seconds after it has fired.
struct StartRaidData {
    GameObserver* Trigger = nullptr;
    int RaidIndex = 0;
    int DelaySeconds = 0;
    int ObserverOrder = 0;

    void Validate() const;
    DESCRIBE(StartRaidData, (), Trigger, RaidIndex, DelaySeconds, ObserverOrder);
};

struct RaidsSettings : Asset {
    // Zombies, insects, raiders: the timeline's three raids, in that order.
    std::vector<WaveData*> Waves;
    TemplateOf<SimpleRaider> EnemyPrefab;
    // The body of a boss raid's boss, which its data gives a look.
    TemplateOf<RaiderBoss> EnemyBossPrefab;
    std::vector<StartRaidData> StartRaidTriggers;

    void Validate() const;
    DESCRIBE(RaidsSettings, (Asset), Waves, EnemyPrefab, EnemyBossPrefab, StartRaidTriggers);
};

// A way that raids walk, from where they appear to before the gate.
class TDWay : public Component {
public:
    Spline& Way() const { return Owner().Require<Spline>(); }
    Vec3 CameraPosition() const { return _cameraPoint ? _cameraPoint->Position() : Way().AtPoint(0).Position; }
    bool Fits(const WaveData& wave) const;
    void CheckContent() const override;

    int Index = 0;
    std::vector<RaiderData*> FitTypes;

private:
    Ref<Object> _cameraPoint;

    DESCRIBE(TDWay, (Component), Index, FitTypes, _cameraPoint);
};

} // namespace greenhold::settlement
