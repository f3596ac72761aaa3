#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace greenhold {

// A banner's entrance, to judge its timing: after a second its text and strip slide in from either side while the
// character grows, and then its glow.
class PanelAnimation : public Component {
public:
    static constexpr float Seconds = 0.25f;

private:
    void OnStart() override { Play(); }

    Task<> Play() {
        co_await Delay(1);
        _text->SetLocalPosition({TextFrom, _text->LocalPosition().y, 0});
        _strip->SetLocalPosition({StripFrom, _strip->LocalPosition().y, 0});
        _character->SetLocalScale(0);
        _glow->SetLocalScale(0);
        // The three take the same time, so the last of them ends with the others.
        Tween::LocalMoveX(this, _text, TextTo, Seconds);
        Tween::LocalMoveX(this, _strip, 0, Seconds);
        co_await Tween::Scale(this, _character, 1, Seconds);
        co_await Tween::Scale(this, _glow, 1, Seconds);
    }

    static constexpr float TextFrom = -902;
    static constexpr float TextTo = 16;
    static constexpr float StripFrom = 1106;

    Ref<Object> _strip;
    Ref<Object> _text;
    Ref<Object> _character;
    Ref<Object> _glow;

    DESCRIBE(PanelAnimation, (Component), _strip, _text, _character, _glow);
};
REGISTER(PanelAnimation);

// Shows its panel two seconds after it starts.
class ShowDelayed : public Component {
private:
    void OnStart() override {
        After(this, 2, [this] {
            if (_panel) _panel->SetActive(true);
        });
    }

    Ref<Object> _panel;

    DESCRIBE(ShowDelayed, (Component), _panel);
};
REGISTER(ShowDelayed);

// The up arrow punches its object's scale, the down arrow sets it back.
class TestAnima : public Component {
public:
    void Play() {
        _punching.CancelWork();
        Owner().SetLocalScale(1);
        Tween::PunchScale(&_punching, &Owner(), _punchScale, _duration, _vibrato, _elasticity);
    }
    void Reset() {
        _punching.CancelWork();
        Owner().SetLocalScale(1);
    }

private:
    void OnUpdate() override {
        const Input& input = Global<Input>();
        if (input.WasPressed(Key::Up))
            Play();
        else if (input.WasPressed(Key::Down))
            Reset();
    }

    Vec3 _punchScale{0.2f};
    float _duration = 0.5f;
    int _vibrato = 10;
    float _elasticity = 1;
    Scope _punching{this};

    DESCRIBE(TestAnima, (Component), _punchScale, _duration, _vibrato, _elasticity);
};
REGISTER(TestAnima);

} // namespace greenhold
