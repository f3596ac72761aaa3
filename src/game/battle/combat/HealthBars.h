#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/battle/combat/Health.h"

namespace greenhold::battle {

// One health bar over a unit: its fill drains at its own pace, its number follows the health, and it hides a
// while after the last change.
class HealthView : public Component {
public:
    void UpdateFillValue(float share);
    void UpdateValue(float health);
    void UpdateValue(const Health& health) { EaseFill(health.Value() / health.MaxValue()); }
    void SetText(int health);
    // Starts the wait to hide again, as when the hero's upgrade view shows it.
    void RefreshHide();
    void ReturnHealth() { EaseFill(1); }
    void Reset() { EaseFill(1); }

    // Still draining.
    bool IsActive() const { return _fillImage && _fillImage->Fill() != _targetValue; }
    bool ActiveInHierarchy() const { return Owner().IsActiveInHierarchy(); }
    float TargetValue() const { return _targetValue; }
    float FillValue() const { return _fillImage ? _fillImage->Fill() : _targetValue; }

    // Of the whole bar, per second.
    float FillSpeed = 1;

private:
    // The fill eases to the share at its speed, and an emptied bar hides.
    void EaseFill(float share);
    void StartHiding();

    Ref<Graphic> _fillImage;
    float _hideDelay = 2;
    Ref<Text> _textValue;
    float _targetValue = 1;
    Tween _filling;
    Scope _hiding{this};

    DESCRIBE(HealthView, (Component), FillSpeed, _fillImage, _hideDelay, _textValue);
};

// The looks of the battle's health bars.
struct HealthViewTemplates : Asset {
    TemplateOf<HealthView> EnemyHealthView;
    TemplateOf<HealthView> BossHealthView;
    TemplateOf<HealthView> HeroHealthView;

    DESCRIBE(HealthViewTemplates, (Asset), EnemyHealthView, BossHealthView, HeroHealthView);
};

// Keeps the bars of the enemies, fences, heroes and the boss over their units, keyed by their health. An enemy's bar
// is made at its first hit. Owned by the battle's context; the bars live in the container that the game panel gives.
class HealthTracker : public Service, public IInitializable {
public:
    explicit HealthTracker(const HealthViewTemplates& views) : _templates(views) {}

    void Initialize() override;
    void Setup(Object* container) { _container = container; }
    Object* Container() const { return _container.Get(); }

    // Its bar comes with its first change.
    void Add(Health& health);
    void Remove(Health& health);
    // Shown from the first change on.
    void TrackHeroHealth(Health& health, HealthView& view);
    HealthView* CreateBossHealthBar(Health& health);
    // Moves the heroes' bars, which were made with the units, into the container.
    void CreateHealthBarForSquad();

    HealthView* ViewOf(const Health& health) const;
    // After every camera update.
    void RefreshPositions();

private:
    struct Entry {
        Ref<Health> Target;
        Ref<HealthView> View;
        bool IsHero = false;
    };

    void OnChanged(Health& health);
    Entry* Find(const Health& health);
    Vec3 ScreenPoint(const Health& health) const;

    const HealthViewTemplates& _templates;
    std::vector<Entry> _views;
    Ref<Object> _container;
};

// A view of the interface that hangs over a point of the world.
class IFollowerView {
public:
    virtual void SetPosition(Vec3 screen) = 0;
    virtual float OffsetY() const = 0;

protected:
    ~IFollowerView() = default;
};

// Keeps follower views over world objects after every camera update. Owned by whoever made it.
class UIFollowTracker : public Scope {
public:
    UIFollowTracker();

    // Placed at once, without its offset.
    void Add(Object& target, IFollowerView& follower);
    void Remove(const Object& target);
    // Stops following; the pairs stay.
    void Clear();
    void Refresh();

private:
    struct Pair {
        Ref<Object> Target;
        Ref<IFollowerView> Follower;
    };

    std::vector<Pair> _followers;
    Scope _refreshing{this};
};

} // namespace greenhold::battle
