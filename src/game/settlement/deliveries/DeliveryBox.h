#pragma once

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {
class AudioSource;
}

namespace greenhold::settlement {

// The names are sent with analytics events. `ZiveRazi` is the cola bus.
enum class DeliveryType { Cow, Copter, Water, ZiveRazi, Balloon };
DESCRIBE_ENUM(DeliveryType, Cow, Copter, Water, ZiveRazi, Balloon);

// The kinds whose carrier can be knocked down for a second box.
constexpr bool IsMultiDropType(DeliveryType type) {
    return type != DeliveryType::Water && type != DeliveryType::ZiveRazi;
}

// A gift on the ground, in two shares of one supply: a small one for free and a large one for an ad.
class DeliveryBox : public Component {
public:
    struct Share {
        SupplyType Type = SupplyType::Undefined;
        int Count = 0;
        bool IsGathered = false;
    };

    bool IsFullyGathered() const { return Normal.IsGathered && Extra.IsGathered; }
    // Where it lies, or where it is floating to.
    Vec3 DropPoint() const;
    void SetDropPoint(Vec3 point) { _dropPoint = point; }
    void PlayBounceAnimation();

    Share Normal;
    Share Extra;
    SupplyType SuppliesType = SupplyType::Undefined;
    settlement::DeliveryType DeliveryType = DeliveryType::Cow;
    // In real seconds played.
    int ArrivedTime = 0;

private:
    Ref<Animator> _animator;
    std::string _bounceAnimatorTrigger = "Bounce";
    std::optional<Vec3> _dropPoint;

    DESCRIBE(DeliveryBox, (Component), _animator, _bounceAnimatorTrigger);
};

// Fades a source out and stops it. Does nothing without one.
Task<> FadeOutSound(Scope* scope, Ref<AudioSource> source);

} // namespace greenhold::settlement
