/*
 * Turns a tap on a world object into an action and a puff of particles. Two services listen to the
 * same tap event: one runs the enabled behaviours of the tapped object, the other casts a ray at
 * the tapped spot to choose its effect. Opening a window is one such behaviour, and a provider on
 * the same object can refuse the click, replace the window's key and supply the content.
 */
#include "game/presentation/camera/TapInteractions.h"

#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "engine/physics/Physics.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

class TapInteractionsInstaller : public Installer {
public:
    void Install(Container& container) override {
        // Both services work through the subscriptions made in their constructors, so they must be
        // built without waiting to be asked for.
        container.Bind<TapEffect>().NonLazy();
        container.Bind<TapInteractExecutor>().NonLazy();
    }

private:
    DESCRIBE(TapInteractionsInstaller, (Installer));
};

REGISTER(TapInteractionsInstaller);
REGISTER(ClickToOpenWindow);

TapInteractExecutor::TapInteractExecutor(TapTap& tapTap) {
    tapTap.Tap.Subscribe(this, &TapInteractExecutor::OnTap);
}

void TapInteractExecutor::OnTap(Object& target, Vec3 position) {
    // One tap may be raised for several objects in a frame. An object without an enabled behaviour
    // leaves the frame number as it was, so the next object still gets its turn.
    if (_lastFrame == Time::FrameCount()) return;
    for (TapInteractBehaviour* behaviour : target.GetAll<TapInteractBehaviour>()) {
        if (!behaviour->IsEnabled()) continue;
        _lastFrame = Time::FrameCount();
        behaviour->Execute(position);
    }
}

void ClickToOpenWindow::Execute(Vec3) {
    if (!IsEnabled() || !CanOpen()) return;
    const auto* provider = Owner().Get<SpecificWindowContentProvider>();
    const std::optional<WindowKey> own = provider ? provider->Window() : std::nullopt;
    _windowsManager->Open(own.value_or(_windowKey), GetContent());
}

bool ClickToOpenWindow::CanOpen() const {
    const auto* provider = Owner().Get<SpecificWindowContentProvider>();
    return !provider || provider->CanOpen();
}

std::shared_ptr<WindowContent> ClickToOpenWindow::GetContent() const {
    auto* provider = Owner().Get<SpecificWindowContentProvider>();
    return provider ? provider->GetContent() : nullptr;
}

TapEffect::TapEffect(TapTap& tapTap, VFXFactory& vfxFactory) : _vfxFactory(vfxFactory) {
    tapTap.Tap.Subscribe(this, &TapEffect::OnTap);
}

void TapEffect::OnTap(Object&, Vec3 position) {
    constexpr float Above = 30;
    constexpr float Below = 5;
    // The ray starts 30 above the tapped point and is 35 long: a tap at height 2 is probed from 32
    // down to -3.
    const bool isGreen =
        Physics::Raycast({position + Axis::Up * Above, -Axis::Up}, Above + Below, LayerMask::Of({"Biomes"}))
            .has_value();
    _vfxFactory.Create(isGreen ? VFXType::Tap_Grass : VFXType::Tap_Sand, position, Euler({-90, 0, 0}), true);
}

} // namespace greenhold
