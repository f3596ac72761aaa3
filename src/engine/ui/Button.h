#pragma once

#include <vector>

#include "engine/ui/PointerSystem.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// A widget that is worked by a finger. Its whole rectangle stops touches, whether or not anything is drawn there.
// While it is not interactable, it and everything on it are grey.
class Control : public Widget, public IPressHandler {
public:
    // Interactable itself, enabled, and in no group that forbids it.
    bool Responds() const;

    void Affect(Painter& painter) const override;
    std::optional<Area> TouchArea() const override;

    bool Interactable = true;

private:
    bool _greys = true;
    // How far beyond its rectangle a finger still finds it.
    float _reach = 0;

    DESCRIBE(Control, (Widget), Interactable, _greys, _reach);
};

// A component that content names among a button's `listeners`.
class IButtonListener {
public:
    virtual void OnButtonClicked() = 0;

protected:
    ~IButtonListener() = default;
};

// Sinks under a finger and springs back. That is only how it is drawn, so its object's scale stays free for tweens.
class Button : public Control {
public:
    // As a click does: `Feedback` first, then the listeners that content gave it, in order, and then `Clicked`.
    virtual void Click();
    // Whether a click does anything: a listener that content gave it, something subscribed to `Clicked`, or what a
    // kind of button does by itself. One that does not is a fault of its screen.
    virtual bool IsHeard() const;

    void Affect(Painter& painter) const override;
    void OnPointerDown(const PointerEvent&) override { SetHeld(Responds()); }
    void OnPointerUp(const PointerEvent&) override { SetHeld(false); }
    void OnPointerExit(const PointerEvent&) override { SetHeld(false); }
    void OnPointerClick(const PointerEvent&) override;

    // How the button shows and sounds that a click was taken; that alone does nothing with it.
    Event<> Feedback;
    Event<> Clicked;

protected:
    void OnDisable() override { SetHeld(false); }

private:
    void SetHeld(bool held);

    std::vector<Ref<IButtonListener>> _listeners;
    float _pressedScale = 0.93f;
    bool _held = false;
    double _heldChangedAt = -FloatMax;

    DESCRIBE(Button, (Control), _listeners, _pressedScale);
};

// An unseen area that tells what a finger does on it.
class EventTrigger : public Widget, public IPressHandler {
public:
    // Makes the action the only thing that it does.
    void SetClickHandler(Scope* owner, std::function<void()> action);
    bool IsHeard() const { return Pressed.HasListeners() || Released.HasListeners() || Clicked.HasListeners(); }

    std::optional<Area> TouchArea() const override { return GetRect().LocalArea(); }
    void OnPointerDown(const PointerEvent& event) override { Pressed.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { Released.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { Clicked.Raise(event); }

    Event<const PointerEvent&> Pressed;
    Event<const PointerEvent&> Released;
    Event<const PointerEvent&> Clicked;

    DESCRIBE(EventTrigger, (Widget));
};

} // namespace greenhold
