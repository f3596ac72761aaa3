#pragma once

#include <any>
#include <functional>
#include <optional>

#include "engine/base/Error.h"
#include "engine/base/Math.h"

namespace greenhold {

// What a tween changes. Owned by the tween, which looks after time, easing and loops.
class Motion {
public:
    virtual ~Motion() = default;

    // Once the delay is over: the moment to read where things stand.
    virtual void Start() {}
    // `progress` is eased, and so may leave 0..1.
    virtual void Show(float progress) = 0;
    // Before each further pass of a loop that starts over.
    virtual void Rewind() {}

    // How far it goes, once started.
    virtual float Length() const { throw Error("This kind of tween has no speed"); }
    virtual void StartFrom(const std::any&) { throw Error("This kind of tween has no start value"); }
    virtual void MakeRelative() { throw Error("This kind of tween has no end value"); }
};

// Takes a number, vector, colour or rotation from where it is to a given value.
template <class T>
class ValueMotion : public Motion {
public:
    ValueMotion(std::function<T()> get, std::function<void(T)> set, T to)
        : _get(std::move(get)), _set(std::move(set)), _to(to) {}

    void Start() override {
        if (!_from) _from = _get();
        if (_relative) _to = Added(*_from, _to);
    }

    void Show(float progress) override { _set(progress == 1 ? _to : At(progress)); }

    float Length() const override {
        if constexpr (std::is_arithmetic_v<T>)
            return std::abs(static_cast<float>(_to - *_from));
        else if constexpr (std::same_as<T, Quat>)
            return Angle(*_from, _to);
        else if constexpr (std::same_as<T, Vec2> || std::same_as<T, Vec3>)
            return glm::distance(*_from, _to);
        else
            return Motion::Length();
    }

    void StartFrom(const std::any& value) override {
        if (const T* exact = std::any_cast<T>(&value)) {
            _from = *exact;
        } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, Vec2> || std::same_as<T, Vec3>) {
            _from = T(std::any_cast<float>(value));
        } else {
            throw Error("The start of a tween must have the type of its end");
        }
        _set(*_from);
    }

    void MakeRelative() override { _relative = true; }

private:
    static T Added(const T& start, const T& change) {
        if constexpr (std::same_as<T, Quat>)
            return change * start;
        else
            return start + change;
    }

    T At(float progress) const {
        if constexpr (std::same_as<T, Quat>)
            return glm::slerp(*_from, _to, progress);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(std::llround(LerpUnclamped<double>(*_from, _to, progress)));
        else
            return LerpUnclamped(*_from, _to, progress);
    }

    std::function<T()> _get;
    std::function<void(T)> _set;
    std::optional<T> _from;
    T _to;
    bool _relative = false;
};

} // namespace greenhold
