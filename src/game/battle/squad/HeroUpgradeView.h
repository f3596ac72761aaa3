#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "game/battle/combat/HealthBars.h"

namespace greenhold::battle {

class Hero;

// One mark of a hero's upgrade: lit once the hero has earned that point.
class HeroUpgradePoint : public Component {
public:
    void Activate();
    void Deactivate();
    bool IsActivated() const { return _activated && _activated->IsActive(); }

private:
    Ref<Object> _activated;
    Ref<Object> _deactivated;

    DESCRIBE(HeroUpgradePoint, (Component), _activated, _deactivated);
};

// A named hero's health bar with its head and the marks of its upgrade in the battle. Made by the heroes factory
// for each named hero; the health tracker keeps it over the hero and hides it with its bar.
class HeroUpgradeView : public Component {
public:
    // Every mark starts unlit.
    void Load(Sprite* icon);
    // Lights every mark up to that index, and shows the view a while over a living hero; the marks above keep
    // their look.
    void ActivatePoint(Hero& hero, int index);

    battle::HealthView& HealthView() const { return *_healthView; }
    int PointsCount() const { return static_cast<int>(_progressionPoints.size()); }
    bool IsPointActivated(int index) const;

private:
    Ref<Image> _icon;
    std::vector<Ref<HeroUpgradePoint>> _progressionPoints;
    Ref<battle::HealthView> _healthView;

    DESCRIBE(HeroUpgradeView, (Component), _icon, _progressionPoints, _healthView);
};

// Makes the upgrade marks over a hero from the battle's interface, which knows their template.
class IHeroUpgradeViews {
public:
    virtual ~IHeroUpgradeViews() = default;

    // None when the interface has no template for them.
    virtual HeroUpgradeView* CreateHeroUpgradeView(Object* container) = 0;
};

} // namespace greenhold::battle
