#include "game/settlement/defence/enemies/CockroachDieBehaviour.h"

#include "engine/tween/Tween.h"

namespace greenhold::settlement {

REGISTER(CockroachDieBehaviour);

void CockroachDieBehaviour::CheckContent() const {
    if (!_puddle) throw Error("a cockroach needs its puddle");
}

void CockroachDieBehaviour::OnUpdate() {
    if (_destructible || !_puddle) return;
    // The body gives its look its health after the look is made, and may hand both on to another body.
    const auto* provider = Owner().GetInParents<IDestructibleProvider>();
    Destructible* destructible = provider ? provider->GetDestructible() : nullptr;
    if (!destructible || !destructible->IsAlive) return;
    _destructible = destructible;
    destructible->Die.Subscribe(this, [this](Destructible&, Destructible::DieArgs) { OnDie(); });
}

void CockroachDieBehaviour::OnDie() {
    if (!_puddle) return;
    // Left on the ground as the body sinks, and gone by itself once dry.
    Object& puddle = *_puddle;
    puddle.SetParent(nullptr);
    puddle.SetLocalScale(Vec3(0));
    puddle.SetActive(true);
    Tween::Scale(&puddle, &puddle, 1, SpreadSeconds);
    Tween::Call(&puddle, DryDelay, [at = Ref(&puddle)] {
        if (at) Tween::Scale(at.Get(), at, 0, DrySeconds);
    });
    Tween::Call(&puddle, DryDelay + DrySeconds, [at = Ref(&puddle)] {
        if (at) Destroy(*at);
    });
    _puddle = nullptr;
}

} // namespace greenhold::settlement
