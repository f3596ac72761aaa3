/*
 * Converts the covered height to canvas units each late update and, once it differs by more than
 * 0.1, adds it to the authored inset, so that successive changes do not pile up.
 */
#include "game/core/utility/SafeArea.h"

#include "engine/ui/Canvas.h"

namespace greenhold {
REGISTER(SafeArea);

void SafeArea::OnLateUpdate() {
    const float border = (_borders ? _borders->Bottom : 0) / Canvas::ScaleFactor();
    if (std::abs(border - _lastBorder) <= 0.1f) return;
    _lastBorder = border;
    Insets inset = _authoredInset;
    inset.BottomLeft.y += border;
    GetRect().SetInset(inset);
}

} // namespace greenhold
