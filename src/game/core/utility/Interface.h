#pragma once

#include <functional>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

// Short forms for rectangles and click handlers. A handler ends with its owner, and an empty one is not added.
namespace greenhold {

inline void SetAnchoredX(Rect& rect, float x) {
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}
inline void SetAnchoredY(Rect& rect, float y) {
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

// In the canvas's own space.
inline Vec2 WorldToCanvasPosition(const Camera& camera, const Rect& canvas, Vec3 position) {
    return canvas.LocalArea().At(Vec2(camera.WorldToViewportPoint(position)));
}

inline void AddClickHandler(Button& button, Scope* owner, std::function<void()> action) {
    if (action) button.Clicked.Subscribe(owner, std::move(action));
}

// Drops the handlers that code has added; the listeners that content names stay.
inline void SetClickHandler(Button& button, Scope* owner, std::function<void()> action) {
    button.Clicked.Clear();
    AddClickHandler(button, owner, std::move(action));
}

// Makes the action the only thing that the trigger does.
inline void SetPointerUpHandler(EventTrigger& trigger, Scope* owner, std::function<void()> action) {
    for (auto* event : {&trigger.Pressed, &trigger.Released, &trigger.Clicked}) event->Clear();
    if (action) trigger.Released.Subscribe(owner, std::move(action));
}

} // namespace greenhold
