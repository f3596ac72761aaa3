/*
 * Small interface pieces: most hand given values straight to the images and texts of their
 * template, and two work out a place. The popup placer tries one pivot after another, and each try
 * must be laid out before its corners can be measured against the screen. The bar marker keeps no
 * state and is placed afresh each frame from the bar's rectangle and fill.
 */
#include "game/presentation/widgets/Displays.h"

#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/core/utility/Interface.h"

namespace greenhold {
namespace {

// A pivot is the point of the popup that lands on the target, so (0.5, 0), its bottom middle, puts
// the body above. Earlier entries win, and the first is also used when none fits.
constexpr std::array PopupPivots{Vec2(0.5f, 0), Vec2(0, 0.5f), Vec2(0.5f, 1), Vec2(1, 0.5f)};

} // namespace

REGISTER(CountableControl);
REGISTER(NotificationIcon);
REGISTER(CraftBubble);
REGISTER(InfoBox);
REGISTER(AttacherSlicedFilledImage);

void CountableControl::Validate() const {
    if (!Icon || !Label) throw Error("A countable control needs an icon and a label");
}

void CountableControl::Set(Sprite* icon, std::string count) {
    Icon->SetSprite(icon);
    Label->SetText(std::move(count));
}

void CountableControl::Set(Sprite* icon, std::string count, float progress) {
    Set(icon, std::move(count));
    if (Progress) Progress->SetFill(progress);
}

void CraftBubble::Validate() const {
    if (!_descriptionText) throw Error("'descriptionText' is missing");
}

void InfoBox::Validate() const {
    if (!_popup) throw Error("'popup' is missing");
}

void InfoBox::PositionPopup() {
    for (const Vec2& pivot : PopupPivots) {
        Place(pivot);
        if (IsOnScreen()) return;
    }
    Place(PopupPivots.front());
}

void InfoBox::Place(Vec2 pivot) {
    _popup->SetPivot(pivot);
    Rect::RebuildLayout();
    _popup->Owner().SetPosition(Target->Owner().Position());
}

bool InfoBox::IsOnScreen() const {
    const Canvas* canvas = Canvas::RootOf(_popup->Owner());
    // With a margin of 50 on a screen of 1920 by 1080, each corner must fall within 50 to 1870
    // across and 50 to 1030 up.
    const Area allowed = Area{{}, Global<Screen>().Size}.Grown(-_margin);
    return canvas && std::ranges::all_of(std::array{Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}, [&](Vec2 corner) {
               const Vec3 point = _popup->Owner().TransformPoint(Vec3(_popup->LocalArea().At(corner), 0));
               return allowed.Contains(canvas->WorldToScreen(point));
           });
}

void AttacherSlicedFilledImage::OnUpdate() {
    if (!_filledImage || !_attacher) return Log::Warning("{} Missing references", Owner().Name());
    const Area bar = _filledImage->GetRect().LocalArea();
    // A bar from -100 to 100 that is a quarter full puts the marker at -50.
    SetAnchoredX(*_attacher, Lerp(bar.Min.x, bar.Max.x, _filledImage->Fill()));
}

} // namespace greenhold
