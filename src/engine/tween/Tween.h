#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Motion.h"

namespace greenhold {

class Object;
class TweenState;

enum class Loop { Restart, Yoyo };

enum class Turn {
    // To the given angles, the short way round.
    Shortest,
    // To the given angles as numbers, so that 720 is two turns.
    Beyond360,
    // By the given angles, about the object's own axes or about those of the world (the parent, for `LocalRotate`).
    ByOwnAxes,
    ByWorldAxes,
};

struct Shake {
    Vec3 Strength{1};
    // Jolts per second.
    int Vibrato = 10;
    // How far, in degrees, a jolt may stray from straight back.
    float Randomness = 90;
    bool FadeOut = true;
};

// Waits for a tween to end, and gives false if it was killed meanwhile. A waiter that is cancelled takes its own
// tween along.
class TweenWait : public Wait {
public:
    explicit TweenWait(std::shared_ptr<TweenState> tween) : _tween(std::move(tween)) {}

    bool IsOver() override;
    void Begin() override;
    bool Result() const;

private:
    void OnCancelled() override;

    std::shared_ptr<TweenState> _tween;
    Scope _listening;
};

// A weak handle to a change over time; once the tween has ended, its handles do nothing.
//     co_await Tween::Scale(this, _lid, 0.f, 0.3f).Ease(Ease::InBack);
// A tween runs from the next `Phase::Tweens`, reads its start value when its delay is over, and ends with its scope
// or its target. One of no length completes in its first step, or at once when awaited. The default ease is out-quad.
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;

    // Tween::To(this, _group, &CanvasGroup::Alpha, 0.f, 0.3f)
    template <class Target, class T>
        requires(!std::is_function_v<T>)
    static Tween To(Scope* scope, std::type_identity_t<Ref<Target>> target, T Target::* field,
                    std::type_identity_t<T> to, float seconds) {
        return To<T>(
                   scope, [=] { return (*target).*field; }, [=](T value) { (*target).*field = value; }, to, seconds)
            .Target(target.Get());
    }
    // Tween::To(this, _source, &AudioSource::Volume, &AudioSource::SetVolume, 0.f, 0.3f)
    template <class Target, class Getter, class T>
    static Tween To(Scope* scope, std::type_identity_t<Ref<Target>> target, Getter get, void (Target::*set)(T),
                    std::remove_cvref_t<T> to, float seconds) {
        using V = decltype(to);
        return To<V>(
                   scope, [=] { return std::invoke(get, *target); }, [=](V value) { ((*target).*set)(value); }, to,
                   seconds)
            .Target(target.Get());
    }
    template <class T>
    static Tween To(Scope* scope, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T to, float seconds) {
        return Of(scope, std::make_unique<ValueMotion<T>>(std::move(get), std::move(set), to), seconds);
    }
    template <class T>
    static Tween Between(Scope* scope, std::type_identity_t<T> from, T to, float seconds,
                         std::type_identity_t<std::function<void(T)>> set) {
        return To<T>(scope, [from] { return from; }, std::move(set), to, seconds);
    }
    static Tween Of(Scope* scope, std::unique_ptr<Motion> motion, float seconds);
    static Tween Call(Scope* scope, float delay, std::function<void()> action);

    static Tween Move(Scope* scope, Ref<Object> object, Vec3 to, float seconds);
    static Tween MoveX(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween MoveY(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween MoveZ(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween LocalMove(Scope* scope, Ref<Object> object, Vec3 to, float seconds);
    static Tween LocalMoveX(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween LocalMoveY(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween Scale(Scope* scope, Ref<Object> object, Vec3 to, float seconds);
    static Tween Scale(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween ScaleY(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween ScaleZ(Scope* scope, Ref<Object> object, float to, float seconds);
    static Tween Rotate(Scope* scope, Ref<Object> object, Quat to, float seconds);
    static Tween Rotate(Scope* scope, Ref<Object> object, Vec3 degrees, float seconds, Turn turn = Turn::Shortest);
    static Tween LocalRotate(Scope* scope, Ref<Object> object, Quat to, float seconds);
    static Tween LocalRotate(Scope* scope, Ref<Object> object, Vec3 degrees, float seconds, Turn turn = Turn::Shortest);
    // At an even speed, along a Catmull-Rom curve from where the object is through the points.
    static Tween Path(Scope* scope, Ref<Object> object, std::vector<Vec3> points, float seconds);

    // The default ease of jumps, punches and shakes is linear. Punches and shakes end where they began.
    static Tween Jump(Scope* scope, Ref<Object> object, Vec3 to, float height, int jumps, float seconds);
    // `vibrato` is swings per second; `elasticity` is how far they go past the start, 0..1.
    static Tween PunchScale(Scope* scope, Ref<Object> object, Vec3 punch, float seconds, int vibrato = 10,
                            float elasticity = 1);
    static Tween ShakePosition(Scope* scope, Ref<Object> object, Shake shake, float seconds);

    // An empty sequence, with a linear ease. Fill it before its first step, with tweens that are fully set up: from
    // then on they run on its clock. A part whose target is gone is passed over.
    static Tween Sequence(Scope* scope);
    Tween Append(Tween part) const;
    // Starts together with the part that was last appended.
    Tween Join(Tween part) const;
    Tween Insert(float at, Tween part) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(std::function<void()> action) const;
    Tween InsertCallback(float at, std::function<void()> action) const;

    Tween Ease(Easing easing) const;
    Tween Delay(float seconds) const;
    Tween Loops(int passes, Loop loop = Loop::Restart) const;
    Tween Unscaled(bool unscaled = true) const;
    // The seconds given were really units per second.
    Tween SpeedBased() const;
    // The end value given was really a change.
    Tween Relative() const;
    // Sets the value now, and starts from there. One number serves for all axes of a vector.
    template <class T>
    Tween From(T start) const {
        if constexpr (std::is_arithmetic_v<T>)
            return StartFrom(static_cast<float>(start));
        else
            return StartFrom(start);
    }
    // What the tween ends with and is found by; the functions above set it to what they change.
    Tween Target(const Scope* target) const;
    // Callbacks add up.
    Tween OnStart(std::function<void()> action) const;
    Tween OnUpdate(std::function<void()> action) const;
    Tween OnLoop(std::function<void()> action) const;
    Tween OnComplete(std::function<void()> action) const;

    bool IsActive() const;
    bool IsPlaying() const;
    // Of all passes together, with the delay.
    float Duration() const;
    // What is still to play of that: 0 once it has ended.
    float Remaining() const;
    void Pause() const;
    void Resume() const;
    // Stops where it is; no completion fires.
    void Kill() const;
    // Goes to the end, firing every callback on the way inside the call. An endless tween ends its present pass.
    void Complete() const;

    // These pass over the parts of sequences.
    static void KillAll(Ref<const Scope> target);
    static void CompleteAll(Ref<const Scope> target);

    TweenWait ToWait() const { return TweenWait(_state.lock()); }

private:
    explicit Tween(const std::shared_ptr<TweenState>& state) : _state(state) {}

    Tween StartFrom(const std::any& start) const;
    template <class Change>
    Tween With(Change change) const;

    std::weak_ptr<TweenState> _state;
};

} // namespace greenhold
