#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/ui/Rect.h"
#include "game/offers/OfferHosts.h"

namespace greenhold {
class Camera;
}

namespace greenhold::settlement {

// The side of its target on which a labelled pointer stands.
// `RightAbove` is `Right` with its note above the arrow, for a button whose row has others below.
enum class PointerType { TopLeft, TopRight, TopMid, Left, Right, RightAbove };

// The settlement's one pointing hand, and its labelled arrows, one of each type. Whoever asked last has them.
// On the tutorial canvas.
class TutorialUI : public Component, public IPointingHand {
public:
    Rect& HandInstance() const { return *_handInstance; }
    // The offset is in the world's units.
    void ShowHand(Object& target, Vec3 offset);
    // The hand becomes the target's sibling, and so moves and hides with its window.
    void ShowHandOnUI(const Rect& target, Vec2 offset) override;
    void HideHand() override;
    // Whether the hand points at that world object now: a feature hides only the hand that it showed.
    bool IsHandOn(const Object& target) const;
    // While a walkthrough of its own leads the player elsewhere, the hand and the pointers stay out of sight, and they
    // come back as they were.
    void SetMuted(bool muted);

    // Without a camera, the main one.
    static bool IsObjectVisibleInCamera(const Object* target, const Camera* camera = nullptr);
    // Waits for the target to come into view, and points at it until it leaves the view or is gone.
    Task<> TrackObjectVisibilityAndShowHand(Ref<Object> target, Vec3 offset, Ref<Camera> camera = {});

    // May be called every frame. Unless `allowMultiple`, all other pointers go.
    Rect& AttachPointer(PointerType type, Rect& to, std::string text, bool allowMultiple = false);
    void Release(Rect& pointer);
    void ReleaseAll();

    void CheckContent() const override;

private:
    void OnCreate() override;
    void RescueHand();
    Object& DuplicateRectTransform(Rect& target);
    Rect& GetPointerInstance(PointerType type, Object& holder);
    const TemplateOf<Rect>& TemplateFor(PointerType type) const;
    void Rehome(Object& pointer, Object& parent);

    Ref<Rect> _handInstance;
    TemplateOf<Rect> _topLeftPointer;
    TemplateOf<Rect> _topRightPointer;
    TemplateOf<Rect> _topMidPointer;
    TemplateOf<Rect> _leftPointer;
    TemplateOf<Rect> _rightPointer;
    TemplateOf<Rect> _rightAbovePointer;

    Ref<Rect> _currentTarget;
    PointerType _currentPointerType = PointerType::TopLeft;
    OrderedMap<PointerType, Ref<Rect>> _baseInstances;

    DESCRIBE(TutorialUI, (Component), _handInstance, _topLeftPointer, _topRightPointer, _topMidPointer, _leftPointer,
             _rightPointer, _rightAbovePointer);
};

} // namespace greenhold::settlement
