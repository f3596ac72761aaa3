/*
 * Builds one page per month and plays their staggered fall together with the fading in of the
 * dirt. The drop settings give each page a duration and a delay; Animate adds the delays up into
 * start times and returns the time to wait. Page and dirt tweens share one scope, so a single
 * cancel stops them all before a restart or a reset.
 */
#include "game/story/comics/CalendarComicsAnimation.h"

#include <numeric>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "game/core/localization/LocalizedLabel.h"

namespace greenhold {
namespace {

// After the last page has begun to drop, so that it is seen to go.
constexpr float Tail = 0.1f;

} // namespace

void CalendarComicsAnimation::OnCreate() {
    // The first month is made last, so that it lies on top.
    for (auto month = _months.rbegin(); month != _months.rend(); ++month) {
        Object& page = Instantiate(*_pageTemplate, _pagesContainer.Get());
        page.SetName(month->Key);
        page.Require<LocalizedLabel>().SetLocalizationKey(*month);
        // Pages are made from the last month to the first, so inserting at the front brings the
        // list back into month order, with index 0 on top of the pile.
        _pages.insert(_pages.begin(), page);
    }
}

void CalendarComicsAnimation::OnUpdate() {
    if (Global<Input>().WasPressed(Key::Up)) Animate();
    if (Global<Input>().WasPressed(Key::Down)) Reset();
}

std::vector<DropAnimationSettings> CalendarComicsAnimation::GetDropSettings() const {
    const int n = PageCount();
    std::vector<DropAnimationSettings> settings(n);
    for (int k = 0; k < n; ++k) {
        // Runs from 0 for the first page to 1 for the last; a lone page takes 0, which avoids
        // dividing by zero.
        const float t = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0;
        settings[k] = {.DropDuration = _dropDuration.Get(t), .Delay = _dropDelay.Get(t)};
    }
    return settings;
}

float CalendarComicsAnimation::GetDelay(const std::vector<DropAnimationSettings>& settings) {
    return std::accumulate(settings.begin(), settings.end(), 0.f,
                           [](float sum, const DropAnimationSettings& each) { return sum + each.Delay; });
}

// With delays of 0.1, 0.2 and 0.3 after an initial 0.5, the pages start at 0.5, 0.6 and 0.8, and
// the result is 1.2. It does not include the fall times, so the last page may still be moving when
// the wait ends.
float CalendarComicsAnimation::Animate() {
    _dropping.CancelWork();
    const std::vector<DropAnimationSettings> drops = GetDropSettings();
    const float delays = GetDelay(drops);
    if (!drops.empty()) AnimateDirt(delays + drops.front().DropDuration * 0.5f);
    float wait = _initialDelay;
    for (int k = 0; k < PageCount(); ++k) {
        Drop(*_pages[k], wait, drops[k]);
        wait += drops[k].Delay;
    }
    return _initialDelay + delays + Tail;
}

void CalendarComicsAnimation::AnimateDirt(float seconds) {
    if (_dirt.empty()) return;
    // The pieces fade in one at a time: four over 2 seconds take 0.5 each, starting at 0, 0.5, 1
    // and 1.5.
    const float each = seconds / static_cast<float>(_dirt.size());
    for (std::size_t i = 0; i < _dirt.size(); ++i) {
        CanvasGroup& group = _dirt[i]->GetOrAdd<CanvasGroup>();
        group.Alpha = 0;
        Tween::To(&_dropping, group, &CanvasGroup::Alpha, 1.f, each)
            .Delay(each * static_cast<float>(i))
            .Ease(Ease::Linear);
    }
}

// The easing runs over the wait and the fall as one, as a page hangs on its ring before it tears off.
void CalendarComicsAnimation::Drop(Object& page, float wait, DropAnimationSettings drop) {
    const Vec3 start = page.LocalPosition();
    const Vec3 target = Lerp(_dropToPoint[0], _dropToPoint[1], Random::Value()) * Vec3(1, 1, 0);
    const float angle = _targetRotation.Random();
    const float total = wait + drop.DropDuration;
    const Ref<Object> moved = page;
    Tween::Between<float>(&_dropping, 0, 1, total, [=, this](float t) {
        if (!moved) return;
        // Eased time in seconds on the whole span, so the curve also shifts the moment of letting
        // go. With a wait of 0.5, a fall of 0.5 and a straight curve, t = 0.75 gives a fall of one
        // half.
        const float eased = _easing.Evaluate(t) * total;
        const float fall = drop.DropDuration > 0 ? Clamp((eased - wait) / drop.DropDuration, 0.f, 1.f) : 1;
        moved->SetLocalPosition(Lerp(start, target, fall));
        moved->SetLocalRotation(AngleAxis(angle * fall, Axis::Forward));
    }).Ease(Ease::Linear);
}

void CalendarComicsAnimation::Reset() {
    // Must come first, or running tweens would overwrite the values set below.
    _dropping.CancelWork();
    for (const Ref<Object>& dirt : _dirt) dirt->GetOrAdd<CanvasGroup>().Alpha = 0;
    for (const Ref<Object>& page : _pages) {
        page->SetLocalPosition(Vec3(0));
        page->SetLocalRotation(NoRotation);
    }
}

void CalendarComicsAnimation::Validate() const {
    if (!_pageTemplate || !_pagesContainer) throw Error("The calendar needs a page template and a pages container");
    // Drop reads both ends by index.
    if (_dropToPoint.size() != 2) throw Error("dropToPoint takes the two ends of a line");
    if (_months.empty()) throw Error("The calendar needs its months");
}

REGISTER(CalendarComicsAnimation);

} // namespace greenhold
