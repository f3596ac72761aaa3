/*
 * Passes vibrations on to whoever listens to the global motor, as long as its switch is on. The
 * switch lives in the motor and not in a controller, so all controllers share it. MobileHaptics is
 * a separate path that only writes to the log and does not consult the switch.
 */
#include "game/presentation/feedback/Vibrations.h"

#include "engine/base/Global.h"
#include "engine/base/Log.h"

namespace greenhold {
namespace {

void Impact(int style) {
    Log::Info("Impact({0}) haptic, with no motor to play it.", style);
}

void Notify(int kind) {
    Log::Info("Notify({0}) haptic, with no motor to play it.", kind);
}

} // namespace

bool VibrationsController::IsEnabled() {
    return Global<HapticMotor>().Enabled;
}

void VibrationsController::SetEnabled(bool enabled) {
    Global<HapticMotor>().Enabled = enabled;
}

void AndroidVibrations::Play(HapticPresetType preset) {
    const HapticMotor& motor = Global<HapticMotor>();
    // The switch is read at each play, so a change counts from the next vibration on.
    if (motor.Enabled && preset != HapticPresetType::None) motor.Played.Raise(preset);
}

void AndroidVibrations::SwitchHaptic() {
    SetEnabled(!IsEnabled());
}

namespace MobileHaptics {

void Init(bool prewarm) {
    if (prewarm) Prewarm();
}

void Prewarm() {
    Log::Info("Haptics prewarm, with no motor to warm.");
}

void ImpactLight() {
    // The styles are numbered light, medium, heavy, soft, rigid, from 0 to 4.
    Impact(0);
}

void ImpactMedium() {
    Impact(1);
}

void ImpactHeavy() {
    Impact(2);
}

void ImpactSoft() {
    Impact(3);
}

void ImpactRigid() {
    Impact(4);
}

void NotifySuccess() {
    // The kinds are numbered success, warning, error, from 0 to 2.
    Notify(0);
}

void NotifyWarning() {
    Notify(1);
}

void NotifyError() {
    Notify(2);
}

void Selection() {
    Log::Info("Selection haptic, with no motor to play it.");
}

void PlayPreset(HapticPresetType preset) {
    // Each preset is mapped by name because the two numberings differ: RigidImpact stands before
    // SoftImpact in the enum, while its style, 4, comes after soft's 3.
    switch (preset) {
        case HapticPresetType::None: return;
        case HapticPresetType::Selection: return Selection();
        case HapticPresetType::Success: return NotifySuccess();
        case HapticPresetType::Warning: return NotifyWarning();
        case HapticPresetType::Failure: return NotifyError();
        case HapticPresetType::LightImpact: return ImpactLight();
        case HapticPresetType::MediumImpact: return ImpactMedium();
        case HapticPresetType::HeavyImpact: return ImpactHeavy();
        case HapticPresetType::RigidImpact: return ImpactRigid();
        case HapticPresetType::SoftImpact: return ImpactSoft();
    }
}

} // namespace MobileHaptics
} // namespace greenhold
