/*
 * Slides the pictures of one comics page in and fades the page out. Show parks every picture
 * outside the screen, Animate tweens one of them to position zero in its frame, and Hide takes the
 * whole page's alpha to zero. Animate starts from wherever the picture stands, so Show has to come
 * first.
 */
#include "game/story/comics/ComicsPage.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/story/comics/ComicsExecutor.h"

namespace greenhold {
namespace {

constexpr float HideSeconds = 0.1f;
// A slide starts this far past the screen's edge, so that not even its outline shows.
constexpr float Margin = 1;

// The room that the comics canvas gives its children, in its units.
Vec2 ScreenOf(Object& page) {
    const Canvas* canvas = page.GetInParents<Canvas>();
    return canvas ? Rect::Of(canvas->Owner()).Size() : Rect::Of(page).Size();
}

} // namespace

void ComicsPage::Show(float scale) {
    Owner().SetActive(true);
    // Hide leaves the alpha at zero, so a page shown again would stay invisible without this.
    Owner().GetOrAdd<CanvasGroup>().Alpha = 1;
    const Vec2 screen = ScreenOf(Owner());
    for (int c = 0; c < Count(); ++c) {
        Rect& slide = Rect::Of(Slide(c));
        slide.SetAnchoredPosition(GetFrom(slide.Size(), _animations[c], scale, screen));
    }
}

Task<> ComicsPage::Animate(const ComicsAnimationSettings* settings, int slide) {
    const float seconds = _animations[slide] == AnimationType::Up ? settings->ShowUpDuration : settings->ShowDuration;
    co_await Tween::To(this, Rect::Of(Slide(slide)), &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, Vec2(0),
                       seconds);
}

Task<> ComicsPage::Hide() {
    co_await Tween::To(this, Owner().GetOrAdd<CanvasGroup>(), &CanvasGroup::Alpha, 0.f, HideSeconds);
}

Vec2 ComicsPage::GetFrom(Vec2 slide, AnimationType type, float scale, Vec2 screen) {
    // The divisor is at most 1 and must be above zero. On a screen 1000 wide, a picture 400 wide
    // from the right starts at 500 + 200 + 1 = 701. A scale of 0.5 makes that 1402; a scale of 2
    // leaves 701, where halving it would put the picture in view.
    const float s = std::min(scale, 1.f);
    switch (type) {
        case AnimationType::Up: return {0, (screen.y * 0.5f + slide.y * 0.5f + Margin) / s};
        case AnimationType::Right: return {(screen.x * 0.5f + slide.x * 0.5f + Margin) / s, 0};
        case AnimationType::Left: return {-(screen.x * 0.5f + slide.x * 0.5f + Margin) / s, 0};
    }
    return {};
}

Object& ComicsPage::Slide(int index) const {
    return Owner().Child(index).Child(0);
}

void ComicsPage::CheckContent() const {
    // Show and Animate use one index for both frames and ways in, so the counts must match.
    if (Owner().ChildCount() != Count())
        throw Error("The page has {} frames and {} ways in for them", Owner().ChildCount(), Count());
    for (int c = 0; c < Count(); ++c)
        if (Owner().Child(c).ChildCount() == 0) throw Error("Frame {} has no slide", Owner().Child(c).Name());
}

REGISTER(ComicsPage);

} // namespace greenhold
