#pragma once

#include "engine/ui/Widget.h"

namespace greenhold {

// Covers another rectangle, wherever in the interface that one is.
class RectTransformFollower : public Widget {
public:
    void Follow(Rect& source);

private:
    void OnUpdate() override;

    Ref<Rect> _sourceRectTransform;

    DESCRIBE(RectTransformFollower, (Widget), _sourceRectTransform);
};

} // namespace greenhold
