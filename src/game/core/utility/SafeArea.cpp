#include "game/core/utility/SafeArea.h"

#include "engine/base/Global.h"
#include "engine/ui/Canvas.h"

namespace greenhold {
namespace {

struct ScreenBorders {
    float Bottom = 0;
};

} // namespace

REGISTER(SafeArea);

float& SafeArea::AdditionalBottomBorder() {
    return Global<ScreenBorders>().Bottom;
}

void SafeArea::OnLateUpdate() {
    const float border = AdditionalBottomBorder() / Canvas::ScaleFactor();
    if (std::abs(border - _lastBorder) <= 0.1f) return;
    _lastBorder = border;
    Insets inset = _authoredInset;
    inset.BottomLeft.y += border;
    GetRect().SetInset(inset);
}

} // namespace greenhold
