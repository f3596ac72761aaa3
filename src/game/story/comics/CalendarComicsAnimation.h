#pragma once

#include <vector>

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {

struct DropAnimationSettings {
    float DropDuration = 0;
    float Delay = 0;
};

// A wall calendar on a comics page whose months drop off one after another, while dirt gathers over the picture.
// Owned by its page; it owns the month pages that it makes.
class CalendarComicsAnimation : public Component {
public:
    // Starts the drop and says how long the page should wait for it.
    float Animate();
    void Reset();

    // One for each month page, from the first month's (quickest, soonest) to the last one's.
    std::vector<DropAnimationSettings> GetDropSettings() const;
    static float GetDelay(const std::vector<DropAnimationSettings>& settings);
    int PageCount() const { return static_cast<int>(_pages.size()); }
    // From the top of the pile down.
    const std::vector<Ref<Object>>& Pages() const { return _pages; }

    void Validate() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void AnimateDirt(float seconds);
    void Drop(Object& page, float wait, DropAnimationSettings drop);

    float _initialDelay = 0.5f;
    FloatRange _dropDuration{0.6f, 0.9f};
    FloatRange _dropDelay{0.15f, 0.35f};
    Curve _easing{{0, 0}, {1, 1}};
    // The ends of the line on which the dropped pages land, in the pages container.
    std::vector<Vec3> _dropToPoint;
    // Degrees about the view axis.
    FloatRange _targetRotation{-40, 40};
    std::vector<Ref<Object>> _dirt;
    Ref<Object> _pagesContainer;
    Template* _pageTemplate = nullptr;
    std::vector<TextKey> _months{"comics_month_april", "comics_month_may", "comics_month_june", "comics_month_july",
                                 "comics_month_aug",   "comics_month_sep", "comics_month_nov",  "comics_month_dec",
                                 "comics_month_jan",   "comics_month_feb", "comics_month_march"};

    std::vector<Ref<Object>> _pages;
    Scope _dropping{this};

    DESCRIBE(CalendarComicsAnimation, (Component), _initialDelay, _dropDuration, _dropDelay, _easing, _dropToPoint,
             _targetRotation, _dirt, _pagesContainer, _pageTemplate, _months);
};

} // namespace greenhold
