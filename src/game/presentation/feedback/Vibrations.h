#pragma once

#include "engine/base/Describe.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

enum class HapticPresetType {
    None = -1,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
DESCRIBE_ENUM(HapticPresetType, None, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact,
              RigidImpact, SoftImpact)

// The machine's vibration motor, behind `Global<HapticMotor>()`. A platform that has one listens to it.
struct HapticMotor {
    bool Enabled = true;
    Event<HapticPresetType> Played;
};

// Plays vibrations and sets the player's switch for them, which is the motor's and so lasts the whole run. Owned by a
// scene's context.
class VibrationsController : public Service, public IInitializable {
public:
    // The motor's switch, on until the saved one has been loaded.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    void Initialize() override {}
    virtual void Play(HapticPresetType preset) = 0;
    virtual void SwitchHaptic() = 0;
};

class AndroidVibrations : public VibrationsController {
public:
    void Play(HapticPresetType preset) override;
    void SwitchHaptic() override;
};

// Stands in for the motor while developing: it logs what would be felt.
namespace MobileHaptics {

void Init(bool prewarm);
void Prewarm();
void ImpactLight();
void ImpactMedium();
void ImpactHeavy();
void ImpactSoft();
void ImpactRigid();
void NotifySuccess();
void NotifyWarning();
void NotifyError();
void Selection();
void PlayPreset(HapticPresetType preset);

} // namespace MobileHaptics
} // namespace greenhold
