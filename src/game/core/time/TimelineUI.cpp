/*
 * Draws the day strip: a day counter, two day tiles that scroll past a fixed point, an icon for
 * each visible occasion and a clock hand. Each update places the tiles before the icons, as the
 * icons are placed from `Now`, which is measured from the lead tile. The tiles take turns at the
 * lead, so the strip has no end. Icons come from a pool and go back when their entry leaves the
 * timeline.
 */
#include "game/core/time/TimelineUI.h"

#include "engine/async/Waits.h"
#include "game/core/time/GameTimeService.h"

namespace greenhold {

// For development scenes: puts three empty occasions on the timeline.
class TestOccasion : public Component {
public:
    void Inject(OccasionsTimeline& timeline) { _timeline = &timeline; }

    void Validate() const {
        if (!_visibleData) throw Error("'visibleData' is missing");
    }

private:
    void OnStart() override {
        for (const int time : {360, 720, 1440})
            _timeline->AddOccasionSpecificTime(std::make_shared<EmptyOccasion>(*_visibleData), time);
    }

    VisibleOccasionData* _visibleData = nullptr;
    OccasionsTimeline* _timeline = nullptr;

    DESCRIBE(TestOccasion, (Component), _visibleData);
};

REGISTER(TestOccasion);
REGISTER(TimelineUI);
REGISTER(VisibleOccasionData);

void TimelineUI::Inject(OccasionsTimeline& timeline, GameTimeService& clock) {
    _timeline = &timeline;
    _clock = &clock;
    // Listens to the list and not to the timeline's `Removed`, which is not raised for an occasion
    // that ends by itself.
    _timeline->Occasions().SubscribeRemove(this, &TimelineUI::OnOccasionRemoved);
    _itemsPool.emplace(CallbackPool<Ref<Image>>::Callbacks{
        .Make = [this] { return Ref(&Instantiate(_occasionItemTemplate, _eventsContainer.Get())); },
        .OnTake = [](const Ref<Image>& icon) { icon->Owner().SetActive(true); },
        .OnReturn = [](const Ref<Image>& icon) { icon->Owner().SetActive(false); }});
}

// The scene may be uncovered before the first update.
void TimelineUI::OnEnable() {
    UpdateDaysCounter();
    UpdateScroll();
    UpdateFrontTimelineClock(WhileEnabled());
}

void TimelineUI::OnUpdate() {
    UpdateDaysCounter();
    UpdateScroll();
    UpdateOccasions();
}

void TimelineUI::UpdateDaysCounter() {
    const int day = _clock->DaysElapsed() + 1;
    if (std::exchange(_shownDay, day) == day) return;
    const std::string digits = fmt::format("{:0{}}", day, _daysCounter.size());
    for (std::size_t i = 0; i < _daysCounter.size(); ++i) _daysCounter[i]->SetText(digits.substr(i, 1));
}

void TimelineUI::UpdateScroll() {
    const float progress = _clock->DayProgress();
    // Progress that falls, as from 0.99 to 0.01, means a new day, so the other tile takes the
    // lead.
    if (std::exchange(_prevDayProgress, progress) > progress) _leadDay = 1 - _leadDay;
    _scroll->SetAnchoredPosition({-Now(), 0});

    // The other tile stays behind until the frame's left edge has passed it, and then goes ahead. Placing it anew each
    // time also holds after a leap in time.
    const float length = DayLength();
    // With a day 800 wide, a frame of 400 and an anchor at 0.5, the limit is 400 + 200 = 600, so
    // the tile goes ahead at three quarters of the day.
    const bool showsThisMorning = progress * length < length / 2 + _frame->Width() * _scroll->Anchor().x;
    const Vec2 lead = _dayMarkers[_leadDay]->AnchoredPosition();
    _dayMarkers[1 - _leadDay]->SetAnchoredPosition(lead + Vec2(showsThisMorning ? -length : length, 0));
}

void TimelineUI::UpdateOccasions() {
    for (const OccasionsTimeline::Entry& entry : _timeline->Occasions()) {
        if (!entry->Visible) continue;
        const auto secondsAhead = static_cast<float>(entry->ScheduledTime - _clock->GameTimeElapsedSeconds);
        Rect& icon = IconOf(entry);
        // With a day 800 wide, 90 seconds ahead is 800 * 90 / 720 = 100 to the right of now; an
        // occasion already started lies to the left.
        icon.SetAnchoredPosition(
            {Now() + DayLength() * secondsAhead / GameTimeService::LENGHT_OF_DAY, icon.AnchoredPosition().y});
    }
}

Rect& TimelineUI::IconOf(const OccasionsTimeline::Entry& entry) {
    Ref<Image>& icon = _items[entry];
    if (!icon) {
        const VisibleOccasionData& look = dynamic_cast<IVisibleOccasion&>(*entry->Occasion).VisibleData();
        icon = _itemsPool->Take();
        icon->SetSprite(look.Icon);
        // A pooled icon keeps the size of its last use, so the template's lengths are put back
        // when the data gives no size.
        if (look.Size == Vec2(0))
            icon->GetRect().SetLengths(_occasionItemTemplate->Prototype().Require<Rect>().GetLengths());
        else
            icon->GetRect().SetSize(look.Size);
    }
    return icon->GetRect();
}

void TimelineUI::OnOccasionRemoved(const OccasionsTimeline::Entry& entry) {
    if (const auto item = _items.extract(entry); item && item.mapped()) _itemsPool->Return(item.mapped());
}

Task<> TimelineUI::UpdateFrontTimelineClock(Scope*) {
    while (_frontTimelineClock) {
        _frontTimelineClock->SetLocalRotation(Euler(Vec3(0, 0, -360 * _clock->DayProgress())));
        co_await Delay(_clockDelay);
    }
}

float TimelineUI::DayLength() const {
    return std::abs(_dayMarkers[0]->AnchoredPosition().x - _dayMarkers[1]->AnchoredPosition().x);
}

// The lead tile's position marks the end of its day: at 800, with a length of 800 and progress
// 0.25, now is 200. At progress 1 now is 800, which is also where the next tile, one length
// further on, starts its day, so the strip does not jump.
float TimelineUI::Now() const {
    return _dayMarkers[_leadDay]->AnchoredPosition().x - (1 - _clock->DayProgress()) * DayLength();
}

} // namespace greenhold
