#pragma once

#include "engine/render/VectorShapes.h"
#include "game/settlement/actors/CharacterRig.h"

namespace greenhold {
class Weapon;
}

namespace greenhold::settlement {

class IWatchTowerShooter;
class Shooter;

// A figure's own way of keeping watch on a tower: the weapon the tower puts in its hands, and what it shows while it
// aims. The rifleman's seat looks for one on whoever it seats.
class ICustomShooting : public Component {
public:
    virtual Tool CustomWeapon() const = 0;
    // After the figure is seated and armed.
    virtual void Setup(IWatchTowerShooter& slot) = 0;
    // When it leaves the seat.
    virtual void Clear() = 0;

    DESCRIBE(ICustomShooting, (Component));
};

// The marksman on a tower: a ring under the one she has in her sights, and a thin line from her muzzle to it.
class BlackWidowShooting : public ICustomShooting {
public:
    Tool CustomWeapon() const override { return _customWeapon; }
    void Setup(IWatchTowerShooter& slot) override;
    void Clear() override;
    void Validate() const;

    // The height over the ground that the line ends at.
    static constexpr float LineEndHeight = 0.2f;

private:
    void OnCreate() override;
    void OnUpdate() override;
    Shooter* ArmedShooter() const;
    void OnNewVictim();

    Tool _customWeapon = Tool::Sniper;
    Ref<LineShape> _lineRenderer;
    Ref<Object> _selection;

    Ref<IWatchTowerShooter> _slot;
    Shooter* _shooter = nullptr;
    Ref<Weapon> _weapon;
    Ref<Object> _line;
    Ref<Object> _marker;
    Scope _setup{this};

    DESCRIBE(BlackWidowShooting, (ICustomShooting), _customWeapon, _lineRenderer, _selection);
};

} // namespace greenhold::settlement
