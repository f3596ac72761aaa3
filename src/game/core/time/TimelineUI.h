#pragma once

#include <array>
#include <map>

#include "engine/base/CallbackPool.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/time/OccasionsTimeline.h"

namespace greenhold {

// The look of one kind of occasion.
class VisibleOccasionData : public Asset {
public:
    Sprite* Icon = nullptr;
    // For those who show it elsewhere than on the strip.
    float Scale = 1;
    // On the strip; zero leaves the icon its usual size.
    Vec2 Size{0};

    DESCRIBE(VisibleOccasionData, (Asset), Icon, Scale, Size);
};

// Has a look and nothing else: it ends in the frame in which it starts.
class EmptyOccasion : public IOccasion, public IVisibleOccasion {
public:
    explicit EmptyOccasion(const VisibleOccasionData& data) : _data(data) {}

    Task<> Run() override { return {}; }
    Task<> Execution() override { return {}; }
    const VisibleOccasionData& VisibleData() const override { return _data; }

private:
    const VisibleOccasionData& _data;
};

// The day counter, the clock hand, and the strip of days on which the coming occasions drift towards the present.
// The strip is two tiles a day wide that take turns in front; each is centred on the start of a day.
class TimelineUI : public Component {
public:
    void Inject(OccasionsTimeline& timeline, GameTimeService& clock);

private:
    void OnEnable() override;
    void OnUpdate() override;

    void UpdateDaysCounter();
    void UpdateScroll();
    void UpdateOccasions();
    Rect& IconOf(const OccasionsTimeline::Entry& entry);
    void OnOccasionRemoved(const OccasionsTimeline::Entry& entry);
    Task<> UpdateFrontTimelineClock(Scope* scope);

    float DayLength() const;
    // Where the present lies along the strip.
    float Now() const;

    std::array<Ref<Rect>, 2> _dayMarkers;
    Ref<Rect> _frame;
    Ref<Rect> _scroll;
    Ref<Object> _eventsContainer;
    // One for each digit, the most significant first.
    std::vector<Ref<Text>> _daysCounter;
    Ref<Object> _frontTimelineClock;
    float _clockDelay = 0.5f;
    TemplateOf<Image> _occasionItemTemplate;

    OccasionsTimeline* _timeline = nullptr;
    GameTimeService* _clock = nullptr;
    std::optional<CallbackPool<Ref<Image>>> _itemsPool;
    std::map<OccasionsTimeline::Entry, Ref<Image>> _items;
    // The marker of the coming day's start.
    int _leadDay = 1;
    float _prevDayProgress = 0;
    int _shownDay = 0;

    DESCRIBE(TimelineUI, (Component), _dayMarkers, _frame, _scroll, _eventsContainer, _daysCounter, _frontTimelineClock,
             _clockDelay, _occasionItemTemplate);
};

} // namespace greenhold
