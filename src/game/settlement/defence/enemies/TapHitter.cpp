/*
 * Turns a tap on an enemy into 5 damage, then shows its health bar and plays feedback at the
 * tapped place. It keeps no state between taps.
 */
#include "game/settlement/defence/enemies/TapHitter.h"

#include "game/presentation/camera/TapTap.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/HealthBars.h"

namespace greenhold::settlement {

TapHitter::TapHitter(TapTap& tapTap, HealthBars& healthBars, Feedbacks& feedbacks)
    : _healthBars(healthBars), _feedbacks(feedbacks) {
    tapTap.Tap.Subscribe(this, &TapHitter::OnTap);
}

void TapHitter::OnTap(Object& tapped, Vec3 position) {
    constexpr float Damage = 5;
    // The layer is checked first, so a tapped object with health on another layer is ignored.
    const auto* provider = tapped.GetLayer() == Layer::Named("Enemy") ? tapped.Get<IDestructibleProvider>() : nullptr;
    Destructible* target = provider ? provider->GetDestructible() : nullptr;
    // A hit that reports false ends here, with neither bar nor feedback.
    if (!target || !target->Hit(Damage, DamageType::PlayerTap, tapped.Position() + Axis::Up)) return;
    _healthBars.AddAlivable(*target, HitSource::Tap);
    // IsAlive is read after the hit, which is how the killing tap gets its own feedback.
    _feedbacks.PlayAtPosition(target->IsAlive ? FeedbackType::TapHitEnemy : FeedbackType::KillEnemyByTap, position);
}

} // namespace greenhold::settlement
