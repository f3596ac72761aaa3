/*
 * Turns hit events into floating numbers that are taken from a pool, placed at the hit's screen
 * point, filled and then shifted inside the layer. Initialize subscribes to the three event
 * sources, and hits are dropped until Setup has given a container. Critical hits on enemies and
 * barrels first go through a list of recent numbers, so that a hit can join one still showing,
 * while a hit on a hero never joins another.
 */
#include "game/battle/combat/DamageNumbers.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

REGISTER(DamageView);
REGISTER(ShieldDamageView);
REGISTER(DamageViewTemplates);

namespace {
// Hero numbers hang at this height over the hero's feet.
constexpr float HeroNumberHeight = 2;
// A target's critical hits within this many seconds of its number's showing join that number.
constexpr float GatherSeconds = 0.6f;
} // namespace

void DamageView::SetValue(int damage) {
    // Starts the sum afresh, so a pooled view forgets what its last showing gathered.
    _value = damage;
    if (_damageText) _damageText->SetText("{}", -_value);
}

void DamageView::AddValue(int damage) {
    _value += damage;
    if (!_damageText) return;
    _damageText->SetText("{}", -_value);
    Tween::PunchScale(WhileEnabled(), &_damageText->Owner(), Vec3(0.2f), 0.15f, 1);
}

void DamageView::OnEnable() {
    TemporaryActivePoolItem::OnEnable();
    if (!_damageText) return;
    // Pops, then rises while it lasts.
    Object& text = _damageText->Owner();
    // A pooled view may come back at full size and at the top of its last rise, so both are reset
    // before the tweens start.
    text.SetLocalScale(0.4f);
    text.SetLocalPosition(Vec3(0));
    Tween::Sequence(WhileEnabled())
        .Append(Tween::Scale(this, &text, 1.f, 0.15f).Ease(Ease::OutBack))
        .Append(Tween::LocalMoveY(this, &text, Rise, 0.6f).Ease(Ease::OutQuad));
}

Area DamageView::Reach() const {
    const Rect& rect = Rect::Of(Owner());
    Area area = rect.WorldArea();
    // The layer's units, in pixels.
    const float scale = rect.Height() > 0 ? area.Size().y / rect.Height() : 1;
    // The star beside the number reaches past the number's own box.
    for (const Rect* part : Owner().GetAllInChildren<Rect>()) area = area.Enclosing(part->WorldArea());
    // The number is measured before its rise, so the climb to come is added to the top: a rect 100
    // units high that covers 50 pixels has a scale of 0.5, and the top gains 45 pixels.
    area.Max.y += Rise * scale;
    return area;
}

void ShieldDamageView::SetValues(int shieldDamage, int damage) {
    SetValue(shieldDamage);
    // Widened before the minus, since negating the lowest int would overflow.
    if (_shieldDamageText) _shieldDamageText->SetText("{}", -std::int64_t{damage});
}

DamageSystem::DamageSystem(const DamageViewTemplates& views, ObjectPool& pool, EnemyEvents& enemies,
                           BarrelEvents& barrels, HeroesEvents& heroes)
    : _views(views), _pool(pool), _enemies(enemies), _barrels(barrels), _heroes(heroes) {}

void DamageSystem::Initialize() {
    _enemies.Damaged.Subscribe(this, [this](const DamagedInfo& info) { ShowDamage(info); });
    _barrels.Damaged.Subscribe(this, [this](const DamagedInfo& info) { ShowDamage(info); });
    _heroes.Damaged.Subscribe(
        this, [this](ISquadMember& member, int shieldDamage, int damage) { ShowDamage(member, shieldDamage, damage); });
}

// Drops the depth, so the number lies at z 0. Without a main camera it lands at the origin.
Vec3 DamageSystem::ScreenPoint(Vec3 world) const {
    const Camera* camera = Camera::Main();
    return camera ? Vec3(Vec2(camera->WorldToScreenPoint(world)), 0) : Vec3(0);
}

void DamageSystem::KeepOnScreen(DamageView& view) const {
    const Rect& rect = Rect::Of(view.Owner());
    // The layer's units, in pixels.
    const float scale = rect.Height() > 0 ? rect.WorldArea().Size().y / rect.Height() : 1;
    // Growing by a negative margin shrinks the room, so a number stops short of the edge.
    const Area room = Rect::Of(*_container).WorldArea().Grown(-DamageView::EdgeMargin * scale);
    const Vec2 shift = view.Reach().ShiftInto(room);
    if (shift != Vec2(0)) view.Owner().SetPosition(view.Owner().Position() + Vec3(shift, 0));
}

void DamageSystem::ShowDamage(const DamagedInfo& info) {
    if (!info.IsCritical || !_container || !_views.CriticalDamageView) return;
    const float now = Time::Now();
    // Runs before the search, so an entry found below has a live target and a view still on show.
    // Age counts from the first hit, and joining does not renew it: of hits at 0, 0.3 and 0.7
    // seconds, the first two share a number and the third starts a new one.
    std::erase_if(_gatherings, [now](const Gathering& gathering) {
        return !gathering.Target || !gathering.View || !gathering.View->Owner().IsActiveInHierarchy() ||
               now - gathering.ShownAt >= GatherSeconds;
    });
    // A hit that names no object has nothing to be matched by, so it gets a number of its own and
    // is not remembered.
    if (info.HitTransform) {
        const auto gathering = std::ranges::find(_gatherings, info.HitTransform.Get(),
                                                 [](const Gathering& each) { return each.Target.Get(); });
        if (gathering != _gatherings.end()) {
            // Each hit is cut to a whole number before it is added: two hits of 10.7 read -20, not
            // -21.
            gathering->View->AddValue(TruncToInt(info.Damage));
            return;
        }
    }
    DamageView& view =
        _pool.PopOrCreate(_views.CriticalDamageView, ScreenPoint(info.HitPosition), NoRotation, _container.Get());
    view.SetValue(TruncToInt(info.Damage));
    KeepOnScreen(view);
    if (info.HitTransform) _gatherings.push_back({info.HitTransform, &view, now});
}

void DamageSystem::ShowDamage(ISquadMember& member, int shieldDamage, int damage) {
    if (!_container) return;
    Vec3 point = member.Position();
    point.y = HeroNumberHeight;
    const Vec3 screen = ScreenPoint(point);
    // With no shield damage the plain view shows the health loss, even one of 0; otherwise one
    // view shows both parts.
    if (shieldDamage <= 0) {
        if (!_views.HeroDamageView) return;
        DamageView& view = _pool.PopOrCreate(_views.HeroDamageView, screen, NoRotation, _container.Get());
        view.SetValue(damage);
        KeepOnScreen(view);
    } else if (_views.HeroShieldDamageView) {
        ShieldDamageView& view = _pool.PopOrCreate(_views.HeroShieldDamageView, screen, NoRotation, _container.Get());
        view.SetValues(shieldDamage, damage);
        KeepOnScreen(view);
    }
}

} // namespace greenhold::battle
