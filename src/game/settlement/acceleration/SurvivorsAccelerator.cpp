/*
 * Keeps one shared deadline in the session and a list of the survivors who hurry in this scene.
 * Taps, drinks and the restoring of a hurry at scene start all go through Accelerate, which
 * attaches the modificators and can move the deadline only later. Once game time has passed it,
 * Tick takes the modificators off everyone together. Speech bubbles and the closing feedback run
 * as tasks with waits of their own.
 */
#include "game/settlement/acceleration/SurvivorsAccelerator.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/time/GameTimeService.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/settlement/acceleration/AccelerationsSettings.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

// After upgrades and effects, so that it doubles what they give.
constexpr int ModificatorOrder = 100000;
// Mills and towers keep their pace.
constexpr std::array HurriedWork{WorkType::None,          WorkType::GatheringWood,  WorkType::GatheringRocks,
                                 WorkType::GatheringIron, WorkType::GatheringWater, WorkType::Delivering,
                                 WorkType::FullHarvester, WorkType::Construction};

int NextLine(int& counter) {
    constexpr int Lines = 6;
    // Returns the current number and steps the counter through 1 to 6: after 5 comes 6, and 6 % 6
    // + 1 leads back to 1.
    return std::exchange(counter, counter % Lines + 1);
}

} // namespace

SurvivorsAccelerator::SurvivorsAccelerator(TapTap& tapTap, GameTimeService& time, ChatBubblesFactory& bubbles,
                                           Feedbacks& feedbacks, LocationSurvivors& survivors,
                                           const AccelerationsSettings& settings, AccelerationSession& session)
    : _time(time),
      _bubbles(bubbles),
      _feedbacks(feedbacks),
      _survivors(survivors),
      _settings(settings),
      _session(session),
      _modificator(this, ModificatorOrder, [](float speed) { return speed * 2; }),
      _workModificator(this, ModificatorOrder, [](float seconds) { return seconds * 0.5f; }) {
    tapTap.Tap.Subscribe(this, &SurvivorsAccelerator::OnTap);
}

void SurvivorsAccelerator::Initialize() {
    constexpr int LeastWorthRestoring = 10;
    const int remaining = _session.EndGameTimeForAll - _time.ElapsedSeconds;
    // Goes to the group directly and not through AccelerateAll, so a change of scene does not add
    // to the stack of drinks.
    if (remaining >= LeastWorthRestoring) AccelerateGroup(remaining);
}

void SurvivorsAccelerator::Tick() {
    // The second of the deadline itself still counts as hurry.
    if (_session.EndGameTimeForAll >= _time.ElapsedSeconds) return;
    // The swap empties the list, so later ticks find nothing to undo until someone is accelerated
    // again.
    for (const Ref<InGameSurvivor>& survivor : std::exchange(_accelerations, {})) {
        if (!survivor) continue;
        survivor->SetAccelerated(false, true);
        SetModificators(*survivor, false);
    }
}

bool SurvivorsAccelerator::CanAccelerate(const InGameSurvivor& survivor) {
    const SurvivorData& kind = survivor.Soul().Data;
    return !kind.IsFighter && !kind.IsRobot && kind.WorkTypes != WorkType::None;
}

void SurvivorsAccelerator::Accelerate(InGameSurvivor& survivor, bool showChatBubble, int duration) {
    if (!CanAccelerate(survivor)) return;
    // Keeps a survivor from entering the list twice when a drink comes while he already hurries.
    if (!survivor.IsAccelerated()) {
        _accelerations.emplace_back(survivor);
        SetModificators(survivor, true);
    }
    // The deadline belongs to all: at second 100 with an end at 220, a tap of 3 seconds leaves
    // 220, and the tapped worker hurries until then too.
    _session.EndGameTimeForAll = std::max(_session.EndGameTimeForAll, _time.ElapsedSeconds + duration);
    survivor.SetAccelerated(true, true);
    if (showChatBubble) ShowAfterAccelerationLine(survivor);
}

void SurvivorsAccelerator::AccelerateAll() {
    // Comes before the stack grows, so that the drink lasts as long as the popup promised.
    AccelerateGroup(SessionPopupDuration());
    _session.PopupAccelerations = std::min(_session.PopupAccelerations + 1, _settings.MaxStack);
}

int SurvivorsAccelerator::SessionPopupDuration() const {
    // With the default settings the first drink gives 120 seconds, the second 180, and from the
    // sixth on it stays at 420.
    return _settings.AccelerationTime + _session.PopupAccelerations * _settings.AdditionalTimePerStack;
}

bool SurvivorsAccelerator::IsMoreThan50PercentAccelerated() const {
    // Survivors who are gone leave empty references in the list until the hurry ends, so these are
    // not counted.
    const auto hurrying = std::ranges::count_if(_accelerations, [](const auto& survivor) { return bool(survivor); });
    if (hurrying == 0) return false;
    // Exactly half is not enough: 2 of 4 gives 4 > 4, which is false, and 3 of 4 gives 6 > 4.
    return hurrying * 2 > std::ranges::count_if(_survivors.InGame, [](auto& each) { return CanAccelerate(*each); });
}

void SurvivorsAccelerator::ShowAfterAccelerationLine(InGameSurvivor& survivor) {
    ShowChatBubble(survivor.Owner(), fmt::format("Character_ziverazi_{}", NextLine(_tapCounter)));
}

void SurvivorsAccelerator::OnTap(Object& target, Vec3) {
    auto* survivor = target.Get<InGameSurvivor>();
    // A worker who already hurries ignores taps, so tapping cannot prolong the hurry.
    if (!survivor || survivor->IsAccelerated()) return;
    if (CanAccelerate(*survivor)) {
        Accelerate(*survivor, false, _settings.TapDuration);
        if (IndicatorTutorialMode) ShowTutorialLine(target);
    } else if (survivor->Soul().Data.IsFighter) {
        // The key begins with a Cyrillic letter.
        ShowChatBubble(target, fmt::format("\u0421haracter_fighter_Tap_{}", Random::Range(1, 5)));
    }
}

void SurvivorsAccelerator::AccelerateGroup(int duration) {
    for (const auto& survivor : _survivors.InGame)
        Guarded(typeid(SurvivorsAccelerator), [&] { Accelerate(*survivor, false, duration); });
    RunGroup(duration);
}

void SurvivorsAccelerator::SetModificators(InGameSurvivor& survivor, bool set) {
    const auto apply = [set](ModValue& value, ValueModificator& modificator) {
        // Removed first even when it is about to be added, so that it never applies twice: a work
        // time of 10 becomes 5, not 2.5.
        value.TryRemoveModificator(modificator);
        if (set) value.AddModificator(modificator);
    };
    for (const WorkType work : HurriedWork) apply(survivor.Soul().WorkTime(work), _workModificator);
    apply(survivor.MoveSpeed, _modificator);
}

Task<> SurvivorsAccelerator::RunGroup(int duration) {
    GroupAccelerated.Raise(duration);
    // This wait is separate from the deadline that Tick watches; a change to one does not move the
    // other.
    co_await Delay(static_cast<float>(duration));
    _feedbacks.Play(FeedbackType::ZiveRaziGroupEnding);
}

Task<> SurvivorsAccelerator::ShowTutorialLine(Ref<Object> speaker) {
    TutorialBubbleShown = true;
    co_await ShowChatBubble(speaker, fmt::format("Character_speed_up_{}", NextLine(_hateTapCounter)));
    // Counted after the bubble's wait, so the tutorial completes once the third answer has had its
    // time on screen.
    if (++_tutorialShowCount > 2) TutorialBubbleCompleted = true;
}

// Speaker and key are taken by value because they are used in a coroutine, where a reference to
// the caller's temporary string could dangle after the wait.
Task<> SurvivorsAccelerator::ShowChatBubble(Ref<Object> speaker, std::string key) {
    const Ref<ChatBubble> bubble = _bubbles.Get(*speaker, ChatBubbleType::OverHead);
    bubble->SetText(*speaker, Localize(key), false, false, 1);
    Log::Info("SurvivorsAccelerator -> {}", speaker->Name());
    co_await Delay(3);
    _bubbles.Release(speaker, bubble);
}

} // namespace greenhold::settlement
