#include "game/core/utility/RectTransformFollower.h"

namespace greenhold {

REGISTER(RectTransformFollower);

void RectTransformFollower::Follow(Rect& source) {
    _sourceRectTransform = source;
    OnUpdate();
}

void RectTransformFollower::OnUpdate() {
    if (!_sourceRectTransform) return;
    const Object& source = _sourceRectTransform->Owner();
    GetRect().SetSize(_sourceRectTransform->Size());
    GetRect().SetAnchor(_sourceRectTransform->Anchor());
    GetRect().SetPivot(_sourceRectTransform->Pivot());
    // Layout would otherwise shift it away again by what has just changed.
    Rect::RebuildLayout();
    Owner().SetPosition(source.Position());
    Owner().SetRotation(source.Rotation());
    Owner().SetLocalScale(source.LocalScale());
}

} // namespace greenhold
