/*
 * Lends out one hand and a reusable arrow for each pointer type. The hand either follows a world
 * object through its attacher or, with the attacher off, sits beside a UI target under the same
 * parent. Arrows stay on this component's object, each below a temporary holder that follows its
 * target. Hiding or releasing brings them back here for the next use, and a check at the end of
 * each frame fetches the hand out of a parent that is about to be destroyed.
 */
#include "game/settlement/hud/TutorialUI.h"

#include "engine/async/Waits.h"
#include "engine/base/Frame.h"
#include "engine/di/Context.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/utility/RectTransformFollower.h"
#include "game/presentation/widgets/WorldCanvas.h"

namespace greenhold::settlement {
namespace {

class TutorialUIInstaller : public Installer {
    void Install(Container& container) override { container.BindInstance(Owner().Require<TutorialUI>()); }

    DESCRIBE(TutorialUIInstaller, (Installer));
};

REGISTER(TutorialUIInstaller);

} // namespace

REGISTER(TutorialUI);

void TutorialUI::OnCreate() {
    Frame::On(Phase::EndOfFrame).Subscribe(this, &TutorialUI::RescueHand);
}

// The hand would be destroyed along with the window that it points into.
void TutorialUI::RescueHand() {
    // The whole chain of parents is checked, because the doomed object may lie several levels
    // above the hand.
    for (const Object* above = _handInstance ? _handInstance->Owner().Parent() : nullptr; above;
         above = above->Parent())
        if (above->IsDoomed()) return HideHand();
}

void TutorialUI::ShowHand(Object& target, Vec3 offset) {
    Object& hand = _handInstance->Owner();
    auto& attacher = hand.Require<ToWorldAttacher>();
    attacher.AttachedTransform = target;
    attacher.Offset = offset;
    // `ShowHandOnUI` turns the attacher off, so it has to be turned on again here.
    attacher.SetEnabled(true);
    hand.SetLocalScale(1);
    hand.SetActive(true);
}

void TutorialUI::ShowHandOnUI(const Rect& target, Vec2 offset) {
    Object& hand = _handInstance->Owner();
    // Here the target's rect decides the place, not a world object. Being off also makes
    // `IsHandOn` answer false while the hand is on a control.
    hand.Require<ToWorldAttacher>().SetEnabled(false);
    hand.SetParent(target.Owner().Parent());
    hand.SetLocalScale(1);
    hand.SetActive(true);
    _handInstance->SetAnchor(target.Anchor());
    _handInstance->SetPivot(target.Pivot());
    _handInstance->SetSize(target.Size());
    // Anchored positions do not compare where the target lies in a layout and the hand does not.
    Rect::RebuildLayout();
    // The two local positions are comparable because the hand has the target's parent by now, and
    // its anchor, pivot and size were copied before.
    hand.SetLocalPosition(target.Owner().LocalPosition() + Vec3(offset, 0));
}

void TutorialUI::HideHand() {
    if (!_handInstance) return;
    // Leaving the target's parent matters as much as hiding: a hand that stayed there would share
    // the fate of that window.
    _handInstance->Owner().SetParent(&Owner());
    _handInstance->SetAnchor(Vec2(0.5f));
    _handInstance->SetPivot(Vec2(0.5f));
    _handInstance->Owner().SetActive(false);
}

bool TutorialUI::IsHandOn(const Object& target) const {
    if (!_handInstance || !_handInstance->Owner().IsActive()) return false;
    const auto* attacher = _handInstance->Owner().Get<ToWorldAttacher>();
    // The attacher keeps its last target while it is off, so the target alone would not prove that
    // the hand points there now.
    return attacher && attacher->IsEnabled() && attacher->AttachedTransform.Get() == &target;
}

void TutorialUI::SetMuted(bool muted) {
    const float alpha = muted ? 0.f : 1.f;
    Owner().Require<CanvasGroup>().Alpha = alpha;
    // The hand may be out beside a control, away from the pointers.
    if (_handInstance) _handInstance->Owner().Require<CanvasGroup>().Alpha = alpha;
}

bool TutorialUI::IsObjectVisibleInCamera(const Object* target, const Camera* camera) {
    if (!camera) camera = Camera::Main();
    if (!camera || !target) return false;
    const Vec3 seen = camera->WorldToViewportPoint(target->Position());
    // Viewport coordinates run from 0 to 1 across the screen, and z is the depth ahead of the
    // camera: (0.5, 0.5, -3) is behind it and does not count. Just the object's position is
    // tested, so a large object may still show at the edge when this is false.
    return seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1 && seen.z > 0;
}

Task<> TutorialUI::TrackObjectVisibilityAndShowHand(Ref<Object> target, Vec3 offset, Ref<Camera> camera) {
    const auto isVisible = [=] { return IsObjectVisibleInCamera(target.Get(), camera.Get()); };
    // A lost target has to end this wait, since it can never become visible.
    co_await Until([=] { return !target || isVisible(); });
    if (!target) co_return;
    ShowHand(*target, offset);
    // Visibility is false for a null target, so its loss ends the wait just as leaving the view
    // does.
    co_await While(isVisible);
    HideHand();
}

Rect& TutorialUI::AttachPointer(PointerType type, Rect& to, std::string text, bool allowMultiple) {
    const Ref<Rect> shown = _baseInstances[type];
    // This makes repeated calls cheap: the same target and type return the arrow as it stands,
    // with the label it already has.
    if (_currentTarget.Get() == &to && _currentPointerType == type && shown && shown->Owner().IsActive()) return *shown;
    if (!allowMultiple) {
        ReleaseAll();
        _currentTarget = to;
        _currentPointerType = type;
    }
    Rect& pointer = GetPointerInstance(type, DuplicateRectTransform(to));
    pointer.Owner().GetInChildren<Text>()->SetText(std::move(text));
    return pointer;
}

void TutorialUI::Release(Rect& pointer) {
    const auto isIt = [&](const auto& entry) { return entry.second.Get() == &pointer; };
    // An arrow outside `_baseInstances` is not kept, so it goes together with its holder. The
    // others are hidden and wait here for the next request.
    if (std::ranges::none_of(_baseInstances, isIt)) return Destroy(*pointer.Owner().Parent());
    pointer.Owner().SetActive(false);
    Rehome(pointer.Owner(), Owner());
}

void TutorialUI::ReleaseAll() {
    for (const auto& [type, pointer] : _baseInstances)
        if (pointer && pointer->Owner().IsActive()) Release(*pointer);
}

void TutorialUI::CheckContent() const {
    if (!_handInstance) throw Error("handInstance is needed");
    _handInstance->Owner().Require<ToWorldAttacher>();
    // What `SetMuted` fades.
    Owner().Require<CanvasGroup>();
    _handInstance->Owner().Require<CanvasGroup>();
    for (const auto& source :
         {_topLeftPointer, _topRightPointer, _topMidPointer, _leftPointer, _rightPointer, _rightAbovePointer})
        if (!source || !source->Prototype().GetInChildren<Text>()) throw Error("six pointers with a text are needed");
}

Object& TutorialUI::DuplicateRectTransform(Rect& target) {
    // The holder lets an arrow move with its target while staying on this canvas, outside the
    // target's own hierarchy.
    Object& holder = Object::Create("DuplicatedRectTransform", &Owner());
    holder.Add<RectTransformFollower>().Follow(target);
    return holder;
}

Rect& TutorialUI::GetPointerInstance(PointerType type, Object& holder) {
    Ref<Rect>& pointer = _baseInstances[type];
    // `pointer` refers to the map's entry, so the assignment also records the new instance for
    // later calls.
    if (!pointer) return *(pointer = Instantiate(TemplateFor(type), &holder));
    Rehome(pointer->Owner(), holder);
    pointer->SetAnchoredPosition({0, 0});
    pointer->Owner().SetActive(true);
    return *pointer;
}

const TemplateOf<Rect>& TutorialUI::TemplateFor(PointerType type) const {
    switch (type) {
        case PointerType::TopLeft: return _topLeftPointer;
        case PointerType::TopRight: return _topRightPointer;
        case PointerType::TopMid: return _topMidPointer;
        case PointerType::Left: return _leftPointer;
        case PointerType::Right: return _rightPointer;
        case PointerType::RightAbove: return _rightAbovePointer;
    }
    throw Error("There is no such pointer");
}

// The holder that it leaves has no other use.
void TutorialUI::Rehome(Object& pointer, Object& parent) {
    Object& holder = *pointer.Parent();
    // The pointer must move out before the holder is destroyed, or it would be destroyed with it.
    // A released pointer rests directly under this component's object, which is no holder and has
    // to survive.
    pointer.SetParent(&parent, Keep::LocalPose);
    if (&holder != &Owner()) Destroy(holder);
}

} // namespace greenhold::settlement
