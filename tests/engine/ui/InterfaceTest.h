/*
 * Gives the interface tests a canvas to fill from YAML and fingers to touch it with. What is shown
 * hangs under one root, where paths are looked up, and each touch is followed by a step, so its
 * effects can be checked at once.
 */
#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "support/EngineTest.h"

namespace greenhold {

// An overlay canvas on a screen of 1080 by 1920, where a unit is a pixel.
class InterfaceTest : public EngineTest {
protected:
    Object& Show(const std::string& yaml) {
        Object& shown = Spawn(yaml, &Root);
        Step();
        return shown;
    }
    template <class T>
    T& The(std::string_view path) {
        return Root.Find(path)->Require<T>();
    }
    // Left, bottom, width and height on screen.
    std::vector<int> BoxOf(std::string_view path) {
        const Area area = The<Rect>(path).WorldArea();
        return {RoundToInt(area.Min.x), RoundToInt(area.Min.y), RoundToInt(area.Size().x), RoundToInt(area.Size().y)};
    }

    void Press(Vec2 point, int finger = 0) {
        Global<Input>().Press(finger, point);
        Step();
    }
    void Move(Vec2 point) {
        Global<Input>().Move(0, point);
        Step();
    }
    void Release(Vec2 point, int finger = 0) {
        Global<Input>().Release(finger, point);
        Step();
    }
    void Tap(Vec2 point) {
        Press(point);
        Release(point);
    }
    // The centre is read once, before the press, so the release lands there even if the press
    // moves the object.
    void Tap(std::string_view path) { Tap(The<Rect>(path).WorldArea().Centre()); }

    static constexpr Vec2 Middle{540, 960};
    Object& Root = Spawn("Canvas: {}");
};

} // namespace greenhold
