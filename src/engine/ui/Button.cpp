/*
 * Draws buttons that sink and spring back, and passes clicks on to whoever listens. Pointer events
 * change the held state and note the time; painting derives the depth from that time alone, so no
 * update per frame is needed.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/ui/Painter.h"

namespace greenhold {

REGISTER(Button);
REGISTER(EventTrigger);

bool Control::Responds() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Control::Affect(Painter& painter) const {
    painter.Now.Grey |= _greys && (!Interactable || painter.Now.Locked);
}

std::optional<Area> Control::TouchArea() const {
    return GetRect().LocalArea().Grown(_reach);
}

void Button::Click() {
    Feedback.Raise();
    for (const Ref<IButtonListener>& each : _listeners)
        if (IButtonListener* listener = each.Get()) Guarded(typeid(*listener), [&] { listener->OnButtonClicked(); });
    Clicked.Raise();
}

bool Button::IsHeard() const {
    return Clicked.HasListeners() ||
           std::ranges::any_of(_listeners, [](const auto& each) { return each.Get() != nullptr; });
}

void Button::Affect(Painter& painter) const {
    constexpr float Damping = 14;
    constexpr float Swing = 26;

    Control::Affect(painter);
    const auto since = static_cast<float>(Time::PreciseUnscaledNow() - _heldChangedAt);
    // By then the swing has shrunk to under a millionth.
    if (!_held && since > 1) return;
    const float depth =
        _held ? 1 - std::exp(-3 * Damping * since) : std::exp(-Damping * since) * std::cos(Swing * since);
    // Unclamped, because the swing goes below 0: about 0.12 seconds after release the depth is
    // near -0.18, which draws the button slightly larger than normal.
    const float scale = LerpUnclamped(1.f, _pressedScale, depth);
    // The shift keeps the centre in place while the scale changes.
    painter.Now.Matrix *= Compose(Vec3(GetRect().LocalArea().Centre() * (1 - scale), 0), NoRotation, Vec3(scale));
}

void Button::OnPointerClick(const PointerEvent&) {
    if (Responds()) Click();
}

void Button::SetHeld(bool held) {
    // Only a real change restarts the clock, so an up that follows an exit does not replay the
    // spring.
    if (std::exchange(_held, held) != held) _heldChangedAt = Time::PreciseUnscaledNow();
}

void EventTrigger::SetClickHandler(Scope* owner, std::function<void()> action) {
    Pressed.Clear();
    Released.Clear();
    Clicked.Clear();
    Clicked.Subscribe(owner, std::move(action));
}

} // namespace greenhold
