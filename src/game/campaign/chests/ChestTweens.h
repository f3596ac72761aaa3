#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// Hides the group at once, so that it stays unseen until its turn in a sequence.
inline Tween FadeIn(Scope* scope, Ref<CanvasGroup> group, float seconds) {
    return Tween::To(scope, group, &CanvasGroup::Alpha, 1.f, seconds).From(0.f);
}

inline Tween FadeOut(Scope* scope, Ref<CanvasGroup> group, float seconds) {
    return Tween::To(scope, group, &CanvasGroup::Alpha, 0.f, seconds);
}

} // namespace greenhold
