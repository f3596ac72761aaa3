/*
 * Makes, fills, moves and hides health bars, and keeps other views over world objects. A change in
 * a tracked Health reaches OnChanged, which finds or makes the bar; the bar then eases its fill
 * and restarts its wait to hide. Positions are refreshed apart from that, after each camera
 * update, so a bar follows both its unit and the camera. A unit or its bar may go first: the
 * health tracker drops entries that lack either on its next refresh.
 */
#include "game/battle/combat/HealthBars.h"

#include "engine/async/Waits.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Template.h"
#include "game/core/utility/NumberConverter.h"

namespace greenhold::battle {

REGISTER(HealthView);
REGISTER(HealthViewTemplates);

namespace {

// Below this a bar shows every digit.
constexpr int AbbreviationThreshold = 100000;

Vec3 ToScreen(Vec3 world) {
    const Camera* camera = Camera::Main();
    return camera ? Vec3(Vec2(camera->WorldToScreenPoint(world)), 0) : Vec3(0);
}

} // namespace

void HealthView::UpdateFillValue(float share) {
    EaseFill(share);
    // Drops the running wait, so each change gives the bar its full delay again: with a delay of 2
    // seconds, hits at 0 and 1.5 hide it at 3.5.
    _hiding.CancelWork();
    // A killing hit lets the bar drain, and it hides itself once empty.
    if (share > 0 && ActiveInHierarchy()) StartHiding();
}

void HealthView::RefreshHide() {
    _hiding.CancelWork();
    // An emptied bar gets no wait, since the end of its drain hides it.
    if (_targetValue > 0 && ActiveInHierarchy()) StartHiding();
}

void HealthView::StartHiding() {
    // The wait runs in a scope of its own, so it can be cancelled without touching the fill's
    // tween.
    After(&_hiding, _hideDelay, [this] { Owner().SetActive(false); });
}

void HealthView::UpdateValue(float health) {
    // A bar that drains over the fallen shows no number.
    if (health <= 0) {
        if (_textValue) _textValue->SetText("");
        return;
    }
    SetText(std::max(0, RoundToInt(health)));
}

void HealthView::SetText(int health) {
    if (_textValue)
        _textValue->SetText(NumberConverter::ToAbbreviationStringIgnoreLessValue(health, AbbreviationThreshold, true));
}

void HealthView::EaseFill(float share) {
    // Set before the image is checked, so the target can be read even from a bar without one.
    _targetValue = Clamp01(share);
    if (!_fillImage) return;
    // Two tweens on one fill would fight, so the old one ends and the new one goes on from where
    // the fill stands.
    _filling.Kill();
    // Speed-based, so FillSpeed counts as share per second and not as a duration: from 1 to 0.25
    // at a speed of 0.5 takes 1.5 seconds.
    _filling = Tween::To(this, _fillImage, &Graphic::Fill, &Graphic::SetFill, _targetValue, FillSpeed)
                   .SpeedBased()
                   .Ease(Ease::Linear)
                   .OnComplete([this] {
                       if (_targetValue <= 0) Owner().SetActive(false);
                   });
}

void HealthTracker::Initialize() {
    CameraRig::Updated().Subscribe(this, [this] { RefreshPositions(); });
}

// The pointer leads into the vector, so it must not be used after an entry is added or erased.
HealthTracker::Entry* HealthTracker::Find(const Health& health) {
    for (Entry& entry : _views)
        if (entry.Target.Get() == &health) return &entry;
    return nullptr;
}

HealthView* HealthTracker::ViewOf(const Health& health) const {
    for (const Entry& entry : _views)
        if (entry.Target.Get() == &health) return entry.View.Get();
    return nullptr;
}

Vec3 HealthTracker::ScreenPoint(const Health& health) const {
    return ToScreen(health.FollowPoint().Position());
}

void HealthTracker::Add(Health& health) {
    // Unsubscribing first lets a health be added twice without each change being handled twice.
    health.Changed.Unsubscribe(this, &HealthTracker::OnChanged);
    health.Changed.Subscribe(this, &HealthTracker::OnChanged);
}

void HealthTracker::Remove(Health& health) {
    health.Changed.Unsubscribe(this, &HealthTracker::OnChanged);
    // One pass does two jobs: it destroys this health's bar along with its entry, and drops
    // entries whose health is already gone.
    std::erase_if(_views, [&](const Entry& entry) {
        if (entry.Target.Get() != &health) return !entry.Target;
        if (entry.View) Destroy(entry.View->Owner());
        return true;
    });
}

void HealthTracker::TrackHeroHealth(Health& health, HealthView& view) {
    // Listed with the hero's own bar, so the first change shows that one instead of making an
    // enemy's.
    _views.push_back({&health, &view, true});
    view.Owner().SetActive(false);
    Add(health);
}

HealthView* HealthTracker::CreateBossHealthBar(Health& health) {
    if (!_container || !_templates.BossHealthView) return nullptr;
    HealthView& view = Instantiate(_templates.BossHealthView, ScreenPoint(health), NoRotation, _container.Get());
    // Filled in at once, since this bar is there before any change is raised.
    view.SetText(TruncToInt(health.Value()));
    _views.push_back({&health, &view});
    Add(health);
    return &view;
}

void HealthTracker::CreateHealthBarForSquad() {
    // Does nothing without a container, so Setup has to come first.
    if (!_container) return;
    for (const Entry& entry : _views)
        if (entry.IsHero && entry.View) entry.View->Owner().SetParent(_container.Get(), Keep::LocalPose);
}

void HealthTracker::OnChanged(Health& health) {
    Entry* entry = Find(health);
    if (entry && !entry->View) {
        // Its bar was destroyed with the panel that held it.
        std::erase_if(_views, [&](const Entry& each) { return &each == entry; });
        // The pointer led to the entry just erased; cleared, it sends the code below to make a new
        // bar.
        entry = nullptr;
    }
    // A unit killed while its bar was out of sight has nothing left to show.
    const bool killed = health.Value() <= 0;
    if (!entry) {
        if (killed || !_container || !_templates.EnemyHealthView) return;
        HealthView& view = Instantiate(_templates.EnemyHealthView, ScreenPoint(health), NoRotation, _container.Get());
        _views.push_back({&health, &view});
        // Taken after the push, which may move the entries in memory.
        entry = &_views.back();
    }
    HealthView& view = *entry->View;
    if (!view.ActiveInHierarchy()) {
        if (killed) return;
        // Shown before the fill is updated, because UpdateFillValue starts the wait to hide only
        // for an active bar.
        view.Owner().SetActive(true);
    }
    view.UpdateFillValue(health.MaxValue() > 0 ? health.Value() / health.MaxValue() : 0);
    view.UpdateValue(health.Value());
}

void HealthTracker::RefreshPositions() {
    // The loop below uses both references without a check, so entries that lack either go first.
    std::erase_if(_views, [](const Entry& entry) { return !entry.Target || !entry.View; });
    for (const Entry& entry : _views) entry.View->Owner().SetPosition(ScreenPoint(*entry.Target));
}

UIFollowTracker::UIFollowTracker() {
    // Bound to a scope of its own, so Clear can end the updates while the tracker lives on.
    CameraRig::Updated().Subscribe(&_refreshing, [this] { Refresh(); });
}

void UIFollowTracker::Add(Object& target, IFollowerView& follower) {
    _followers.push_back({&target, &follower});
    follower.SetPosition(ToScreen(target.Position()));
}

void UIFollowTracker::Remove(const Object& target) {
    // Pairs whose target is already gone are dropped along the way.
    std::erase_if(_followers, [&](const Pair& pair) { return pair.Target.Get() == &target || !pair.Target; });
}

void UIFollowTracker::Clear() {
    // From here on Add still places a view once, but the camera's updates no longer move it.
    _refreshing.CancelWork();
}

void UIFollowTracker::Refresh() {
    // The offset is added before the point is projected, so it is in world units, not pixels.
    for (const Pair& pair : _followers)
        if (pair.Target && pair.Follower)
            pair.Follower->SetPosition(ToScreen(pair.Target->Position() + Axis::Up * pair.Follower->OffsetY()));
}

} // namespace greenhold::battle
