#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace greenhold::battle {

class Hero;
class HeroesFactory;

// Once its hero's upgrade switches it on, heals the whole squad every few seconds and brings the fallen back, for as
// long as its hero lives. Lives on the hero; the squad is the battle's, as heroes leave the squad's object in the
// arena.
class SquadHealing : public Component {
public:
    void Inject(HeroesFactory* factory) { _factory = factory; }

    void Activate();
    void Deactivate() { _healingLoop.CancelWork(); }

private:
    Task<> HealingLoop(Scope* loop);
    void HealOnce();

    HeroesFactory* _factory = nullptr;
    Ref<Hero> _hero;
    float _timeToHeal = 5;
    float _healPercent = 0.2f;
    Scope _healingLoop{this};

    DESCRIBE(SquadHealing, (Component), _timeToHeal, _healPercent);
};

// Holds the icon of a hero's head on a barrel that upgrades that hero.
class IconPresentationItem : public Component {
public:
    void SetIcon(Sprite* icon) {
        if (_icon) _icon->SetSprite(icon);
    }

private:
    Ref<Image> _icon;

    DESCRIBE(IconPresentationItem, (Component), _icon);
};

} // namespace greenhold::battle
