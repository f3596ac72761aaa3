/*
 * Follows damaged or tapped targets and shows their state above them, and pops up damage numbers.
 * A target is entered once; from then on its own health, hit and death events drive its displays,
 * and its death takes the entry away. Bars are borrowed from a pool and hung under the target's
 * object, so they must be moved back before that object goes. The numbers have their own list of
 * targets and share nothing with the bars.
 */
#include "game/settlement/combat/HealthBars.h"

#include "engine/async/Waits.h"
#include "engine/scene/World.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/utility/Objects.h"
#include "game/core/utility/TemplatePool.h"

namespace greenhold::settlement {
namespace {

constexpr Colour IndicatorColor{0.929f, 0.24f, 0.165f, 1};
constexpr Colour AllyColor{1, 0, 0, 1};
constexpr Colour EnemyColor = Colour::White();
constexpr float RadMarkSeconds = 3;

} // namespace

REGISTER(DamageView);

HealthBars::HealthBars(TemplateOf<HpBar> barTemplate, InWorldIndicatorsFactory& indicators)
    : _indicators(indicators),
      _spareBars(Object::Create("HealthBars", &indicators.Owner().GetScene().Root())),
      _simpleHpBarPool(MakeTemplatePool(barTemplate, _spareBars)) {}

void HealthBars::AddAlivable(Destructible& target, HitSource source) {
    if (dynamic_cast<ArmoredDestructible*>(&target) || !target.IsAlive) return;
    const bool wantsIndicator = source == HitSource::Tap && target.HitIcon;
    // A target that is already followed must not be subscribed twice, so a repeated call can at
    // most add the ring.
    if (Data* known = _active.Find(target)) {
        if (wantsIndicator && !known->Indicator && known->Bar) AddIndicator(target, *known);
        return;
    }

    // Those that left the scene alive.
    for (auto& [each, data] : _active)
        if (!each) RemoveDisplays(data);
    // Only after their displays are given back, as the entries hold the handles to them.
    _active.RemoveIf([](const auto& entry) { return !entry.first; });

    target.Die.Subscribe(this, &HealthBars::OnDied);
    target.Health.Changed.Subscribe(this, &HealthBars::OnHealthChanged);
    target.Hitted.Subscribe(this, &HealthBars::OnHit);
    Data& data = _active[target];
    // An unhurt target without a ring shows nothing yet; its first loss of health makes the bar.
    if (wantsIndicator)
        AddIndicator(target, data);
    else if (target.Health.Value() < target.MaxHealth)
        AddBar(target, data);
}

void HealthBars::RefreshTarget(Destructible& target) {
    const Data* data = _active.Find(target);
    if (!data) return;
    if (data->Indicator) data->Indicator->AttachTo(*target.Transform, Axis::Up * target.Height);
    // A bar left on the old object would go with it and then be updated and pooled.
    if (data->Bar) {
        data->Bar->Owner().SetParent(&*target.Transform);
        data->Bar->Owner().SetLocalPosition(Axis::Up * target.Height);
    }
}

void HealthBars::AddIndicator(Destructible& target, Data& data) {
    // The colour comes from the target's own component if that overrides it, otherwise from the
    // shared default.
    const auto* common = target.Transform->Get<CommonDestructibleGameObject>();
    const Colour colour = common && common->OverrideIndicatorColor ? common->IndicatorColor : IndicatorColor;
    data.Indicator = _indicators.Create(*target.Transform, Axis::Up * target.Height, target.HitIcon, colour, 1);
    data.Indicator->SetProgress(target.Share());
}

void HealthBars::AddBar(Destructible& target, Data& data) {
    data.Bar = _simpleHpBarPool.Take();
    data.Bar->Owner().SetParent(&*target.Transform);
    data.Bar->Owner().SetLocalPosition(Axis::Up * target.Height);
    data.Bar->SetProgress(target.Share());
    // A pooled bar may still carry the radiation mark of its last target.
    data.Bar->SetRadInjury(false);
}

void HealthBars::RemoveDisplays(Data& data) {
    // The field is emptied before the display is handed over, so a second call finds nothing to
    // remove.
    if (const Ref<InWorldIndicator> indicator = std::exchange(data.Indicator, {})) {
        indicator->SetProgress(0);
        _indicators.Remove(indicator);
    }
    if (const Ref<HpBar> bar = std::exchange(data.Bar, {})) {
        _simpleHpBarPool.Return(bar);
        // Back under the spare parent, or the bar would be destroyed along with the target's
        // object while the pool still holds it.
        bar->Owner().SetParent(&_spareBars);
    }
}

void HealthBars::OnHealthChanged(float health, Destructible* target) {
    Data* data = _active.Find(target);
    if (!data) return;
    // At full health only the displays go. The entry and its subscriptions stay, so the next loss
    // brings a new bar.
    if (health >= target->MaxHealth) return RemoveDisplays(*data);

    if (data->Indicator)
        data->Indicator->SetProgress(target->Share());
    else if (data->Bar)
        data->Bar->SetProgress(target->Share());
    else
        AddBar(*target, *data);

    // The mark goes when health rises, or at the first change after it has grown old. Marked at
    // 70, a bullet to 60 one second later keeps it; healing to 65 clears it at once.
    if (data->Bar && (data->IsRadMarkOld || health > data->LastHealth)) data->Bar->SetRadInjury(false);
    data->LastHealth = health;
}

void HealthBars::OnHit(float, DamageType type, Vec3, Destructible& target) {
    Data* data = _active.Find(target);
    if (type != DamageType::Radiation || !data || !data->Bar) return;
    // Hit sets the health before it raises Hitted, so a radiation hit marks the bar after
    // OnHealthChanged may have made or cleared it.
    data->Bar->SetRadInjury(true);
    data->IsRadMarkOld = false;
    data->RadMarkTimer.Cancel();
    // The timer only flags the mark as old. It finds the entry again through a handle, since the
    // target may be gone by then.
    data->RadMarkTimer = After(this, RadMarkSeconds, [this, victim = Ref<Destructible>(target)] {
        if (Data* marked = victim ? _active.Find(*victim) : nullptr) marked->IsRadMarkOld = true;
    });
}

void HealthBars::OnDied(Destructible& target, Destructible::DieArgs) {
    // A target that is restored after its death is not followed until it is added again.
    target.Die.Unsubscribe(this);
    target.Health.Changed.Unsubscribe(this);
    target.Hitted.Unsubscribe(this);
    if (Data* data = _active.Find(target)) {
        data->RadMarkTimer.Cancel();
        RemoveDisplays(*data);
    }
    _active.Remove(target);
}

void DamageView::Validate() const {
    if (!_textTransform) throw Error("'textTransform' is missing");
}

void DamageView::Load(int value, Colour colour) {
    Text& text = *_textTransform->GetInChildren<Text>();
    text.SetColour(colour);
    // Widened first, because the lowest int has no positive counterpart; 5 is shown as -5.
    text.SetText(std::to_string(-std::int64_t{value}));
}

void DamageView::OnEnable() {
    constexpr float PopSeconds = 0.15f;
    // A reused view still has the scale and height at which its last run ended. The whole run
    // takes 0.15 + 1 + 0.15 = 1.3 seconds, then the view returns itself to the pool.
    _textTransform->SetLocalScale(0);
    SetLocalY(*_textTransform, 0);
    Tween::Sequence(WhileEnabled())
        .Append(Tween::Scale(this, _textTransform, 1.f, PopSeconds))
        .Append(Tween::LocalMoveY(this, _textTransform, 1, 1))
        .Append(Tween::Scale(this, _textTransform, 0.f, PopSeconds))
        .OnComplete([this] { Push(); });
}

void DamageVisualizer::Subscribe(Destructible& target, bool isEnemy) {
    if (_destructibles.Contains(target)) return;
    _destructibles.RemoveIf([](const auto& entry) { return !entry.first; });
    _destructibles[target] = isEnemy;
    target.Hitted.Subscribe(this, &DamageVisualizer::ShowDamage);
    target.Die.Subscribe(this, [this](Destructible& dead, Destructible::DieArgs) { Unsubscribe(dead); });
}

void DamageVisualizer::Unsubscribe(Destructible& target) {
    _destructibles.Remove(target);
    target.Hitted.Unsubscribe(this);
    target.Die.Unsubscribe(this);
}

void DamageVisualizer::ShowDamage(float damage, DamageType, Vec3, Destructible& target) {
    const bool* isEnemy = _destructibles.Find(target);
    // The fraction is cut off, so 3.9 shows as 3, but a hit below 1 still shows as 1. A target
    // that is not in the list gets the enemy colour.
    const int whole = TruncToInt(damage);
    _objectPool.PopOrCreate(_damageView, SetY(target.Transform->Position(), target.Height), NoRotation)
        .Load(whole == 0 ? 1 : whole, !isEnemy || *isEnemy ? EnemyColor : AllyColor);
}

} // namespace greenhold::settlement
