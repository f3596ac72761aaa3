/*
 * Carries out the clicks, drags and typing of the controls. The setters with Silently in their
 * names store a value and update what shows it; the plain ones beside them go through these and
 * raise Changed only when the stored value differs. The OnCreate methods take the silent path, so
 * a control shows its starting state without raising Changed. Dropdown and TextField subscribe
 * through a scope that lasts while they are unfolded or edited, and cancel it on folding, ending
 * or being disabled.
 */
#include "engine/ui/Controls.h"

namespace greenhold {

REGISTER(Toggle);
REGISTER(Slider);
REGISTER(Dropdown);
REGISTER(TextField);
REGISTER(Joystick);

namespace {

// Runs the action on a press that hits nothing or something outside the object, until the scope is
// cancelled. The object is held by reference, so it must outlive the subscription.
void OnTouchOutside(Scope* scope, const Object& object, std::function<void()> action) {
    Global<PointerSystem>().Pressing.Subscribe(scope, [&object, action](const PointerEvent& event) {
        if (!event.Hit.Target || !event.Hit.Target->IsWithin(object)) action();
    });
}

} // namespace

void Toggle::SetOn(bool on) {
    if (on == _isOn) return;
    if (on && _exclusive && Owner().Parent()) {
        // Siblings go off first, so their listeners hear false before this one's hear true. A copy
        // is walked, because a listener may change the children meanwhile.
        for (Object* sibling : std::vector(Owner().Parent()->Children()))
            if (Toggle* other = sibling->Get<Toggle>(); other && other->_exclusive) other->SetOn(false);
    }
    SetOnSilently(on);
    Changed.Raise(on);
}

void Toggle::SetOnSilently(bool on) {
    _isOn = on;
    if (_whenOn) _whenOn->SetActive(on);
    if (_whenOff) _whenOff->SetActive(!on);
}

void Toggle::Click() {
    // An exclusive toggle asks for true even when it is on, which SetOn then ignores.
    SetOn(_exclusive || !_isOn);
    Button::Click();
}

void Toggle::OnCreate() {
    Button::OnCreate();
    SetOnSilently(_isOn);
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueSilently(value);
    // Compared after rounding and clamping: with whole numbers, going from 3 to 3.2 stays at 3 and
    // raises nothing.
    if (_value != before) Changed.Raise(_value);
}

void Slider::SetValueSilently(float value) {
    if (_wholeNumbers) value = static_cast<float>(RoundToInt(value));
    _value = std::isnan(value) ? _min : Clamp(value, _min, _max);
    const float share = InverseLerp(_min, _max, _value);
    if (_fill) _fill->SetFill(share);
    if (_handle) _handle->SetAnchor({share, 0.5f});
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Fits the old value into the new range: 8 in 0..10 becomes 5 in 0..5 and raises Changed. A
    // value that still fits moves the fill and handle silently.
    SetValue(_value);
}

void Slider::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> finger = event.LocalTo(Owner());
    const Area area = GetRect().LocalArea();
    // On a rectangle from -100 to 100, a finger at 50 is 0.75 of the way along, which is 7.5 in a
    // range of 0..10.
    if (finger && Responds()) SetValue(Lerp(_min, _max, InverseLerp(area.Min.x, area.Max.x, finger->x)));
}

void Slider::OnCreate() {
    Control::OnCreate();
    SetValueSilently(_value);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    Fold();
    _options = std::move(options);
    SelectSilently(_selected);
}

void Dropdown::Select(int index) {
    const int before = _selected;
    SelectSilently(index);
    if (_selected != before) Changed.Raise(_selected);
}

void Dropdown::SelectSilently(int index) {
    // The cast keeps the subtraction signed, so having no options gives -1, which is raised to 0.
    // With three options, 7 becomes 2.
    _selected = std::max(0, std::min(index, static_cast<int>(_options.size()) - 1));
    _label->SetText(_options.empty() ? "" : _options[_selected]);
}

void Dropdown::Click() {
    _list->IsActive() ? Fold() : Unfold();
    Button::Click();
}

void Dropdown::Validate() const {
    if (!_label || !_list || !_option) throw Error("it needs a label, a list and an option");
}

void Dropdown::OnCreate() {
    Button::OnCreate();
    SetOptions(_options);
}

void Dropdown::OnDisable() {
    Button::OnDisable();
    if (_list) Fold();
}

void Dropdown::Unfold() {
    _list->SetActive(true);
    for (int index = 0; index < std::ssize(_options); ++index) {
        Toggle& option = Instantiate(_option, _list.Get());
        option.SetOnSilently(index == _selected);
        // Inactive parts are included, because a toggle switches off one of its two objects and
        // either may hold a text.
        for (Text* text : option.Owner().GetAllInChildren<Text>(Inactive::Include)) text->SetText(_options[index]);
        option.Clicked.Subscribe(this, [this, index] {
            Fold();
            Select(index);
        });
    }
    // A press on the dropdown itself is not outside. Were it to fold the list, the click that
    // follows would unfold it again.
    OnTouchOutside(&_whileUnfolded, Owner(), [this] { Fold(); });
}

void Dropdown::Fold() {
    _whileUnfolded.CancelWork();
    // Whatever is in the list is destroyed, so nothing but options can be kept there.
    for (Object* option : _list->Children()) Destroy(*option);
    _list->SetActive(false);
}

void TextField::SetText(std::string text) {
    _text = std::move(text);
    // The cursor goes into the label only, never into the stored text.
    _label->SetText(_isEditing ? _text + '|' : _text);
    if (_placeholder) _placeholder->SetActive(_text.empty() && !_isEditing);
}

void TextField::Click() {
    // A second click while editing must not subscribe again.
    if (!std::exchange(_isEditing, true)) {
        SetText(_text);
        Global<Input>().Updated.Subscribe(&_whileEditing, [this] { ReadKeys(); });
        OnTouchOutside(&_whileEditing, Owner(), [this] { EndEditing(); });
    }
    Button::Click();
}

void TextField::Validate() const {
    if (!_label) throw Error("it needs a label");
}

void TextField::OnCreate() {
    Button::OnCreate();
    SetText(_text);
}

void TextField::OnDisable() {
    Button::OnDisable();
    if (_label) EndEditing();
}

void TextField::ReadKeys() {
    const Input& input = Global<Input>();
    std::u32string characters;
    // Split into whole characters, so that Backspace removes one of them and not a single byte,
    // and the length limit counts characters.
    for (std::string_view rest = _text; !rest.empty();) characters += TakeCharacter(rest);
    if (input.WasPressed(Key::Backspace) && !characters.empty()) characters.pop_back();
    for (std::string_view typed = input.TypedText(); !typed.empty() && std::ssize(characters) < _maxLength;) {
        const char32_t code = TakeCharacter(typed);
        if (_digitsOnly ? code >= U'0' && code <= U'9' : code >= U' ') characters += code;
    }

    std::string text;
    for (const char32_t code : characters) AppendCharacter(text, code);
    if (text != _text) {
        SetText(text);
        Changed.Raise(text);
    }
    // Comes last, so that what was typed in the same update is kept. Escape keeps the text as
    // well.
    if (input.WasPressed(Key::Enter) || input.WasPressed(Key::Escape)) EndEditing();
}

void TextField::EndEditing() {
    // With the flag cleared first, SetText drops the cursor, and a call when nothing is being
    // edited raises nothing.
    if (!std::exchange(_isEditing, false)) return;
    _whileEditing.CancelWork();
    SetText(_text);
    EditingEnded.Raise(_text);
}

void Joystick::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> finger = event.LocalTo(Owner());
    if (!finger || !Responds()) return Tilt({});
    const Vec2 tilt = (*finger - GetRect().LocalArea().Centre()) / _travel;
    // With a travel of 100 and a dead zone of 0.1, a finger 5 units from the middle gives zero, 50
    // gives a length of 0.5, and 150 is shortened to 1.
    Tilt(glm::length(tilt) < _deadZone ? Vec2() : tilt / std::max(1.f, glm::length(tilt)));
}

void Joystick::Tilt(Vec2 direction) {
    _direction = direction;
    if (_handle) _handle->SetAnchoredPosition(direction * _travel);
}

} // namespace greenhold
