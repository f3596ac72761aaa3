#pragma once

#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace greenhold {

// A button that is on or off, and shows one object for each: a check box or a tab.
class Toggle : public Button {
public:
    bool IsOn() const { return _isOn; }
    void SetOn(bool on);
    void SetOnSilently(bool on);
    void Click() override;
    // It shows what it is switched to, even when nothing else hears it.
    bool IsHeard() const override { return _whenOn || _whenOff || Changed.HasListeners() || Button::IsHeard(); }

    Event<bool> Changed;

private:
    void OnCreate() override;

    bool _isOn = false;
    Ref<Object> _whenOn;
    Ref<Object> _whenOff;
    // Of exclusive siblings one is on at a time, and a click cannot switch it off.
    bool _exclusive = false;

    DESCRIBE(Toggle, (Button), _isOn, _whenOn, _whenOff, _exclusive);
};

// A number between two ends, set by a finger along its width.
class Slider : public Control, public IDragHandler {
public:
    float GetValue() const { return _value; }
    void SetValue(float value);
    void SetValueSilently(float value);
    void SetRange(float min, float max);

    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    bool WantsDrag(const PointerEvent&) const override { return Responds(); }
    void OnDrag(const PointerEvent& event) override;

    Event<float> Changed;

private:
    void OnCreate() override;

    float _value = 0;
    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    Ref<Graphic> _fill;
    Ref<Rect> _handle;

    DESCRIBE(Slider, (Control), _value, _min, _max, _wholeNumbers, _fill, _handle);
};

// Shows the chosen one of several texts, and unfolds a list of them all when clicked.
class Dropdown : public Button {
public:
    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    int Selected() const { return _selected; }
    // Clamped to the options.
    void Select(int index);
    void SelectSilently(int index);
    void Click() override;
    // It unfolds its options and shows the one chosen, whoever reads the choice later.
    bool IsHeard() const override { return true; }

    void Validate() const;

    Event<int> Changed;

private:
    void OnCreate() override;
    void OnDisable() override;

    void Unfold();
    void Fold();

    Ref<Text> _label;
    Ref<Object> _list;
    // One is made in the list for each option; it has a text somewhere in it.
    TemplateOf<Toggle> _option;
    std::vector<std::string> _options;
    int _selected = 0;
    Scope _whileUnfolded{this};

    DESCRIBE(Dropdown, (Button), _label, _list, _option, _options, _selected);
};

// One line of typed text. A click gives it the keyboard; Enter, Escape or a touch elsewhere takes it away.
class TextField : public Button {
public:
    const std::string& GetText() const { return _text; }
    // Raises nothing.
    void SetText(std::string text);
    void Click() override;
    // It takes what is typed, whoever reads it later.
    bool IsHeard() const override { return true; }

    void Validate() const;

    Event<const std::string&> Changed;
    Event<const std::string&> EditingEnded;

private:
    void OnCreate() override;
    void OnDisable() override;

    void ReadKeys();
    void EndEditing();

    Ref<Text> _label;
    // Shown while there is no text.
    Ref<Object> _placeholder;
    std::string _text;
    int _maxLength = 64;
    bool _digitsOnly = false;
    bool _isEditing = false;
    Scope _whileEditing{this};

    DESCRIBE(TextField, (Button), _label, _placeholder, _text, _maxLength, _digitsOnly);
};

// A stick that a finger tilts from the middle of its rectangle.
class Joystick : public Control, public IDragHandler {
public:
    // Right and up, at most 1 long; zero when let go.
    Vec2 Direction() const { return _direction; }

    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    void OnPointerUp(const PointerEvent&) override { Tilt({}); }
    void OnDrag(const PointerEvent& event) override;
    // As a finger would hold it, handle and all; the player's stand-in in tests.
    void Tilt(Vec2 direction);

private:
    void OnDisable() override { Tilt({}); }

    Ref<Rect> _handle;
    // How far the handle goes at full tilt.
    float _travel = 100;
    float _deadZone = 0.1f;
    Vec2 _direction{0};

    DESCRIBE(Joystick, (Control), _handle, _travel, _deadZone);
};

} // namespace greenhold
