/*
 * Plays a countdown screen in place of an ad and reports the result through events. Initialize
 * starts an endless loop that sets a loaded flag for each ad type whose auto-caching is on; Show
 * spends that flag and runs the break. Each of the two routines is held in a task, and another may
 * start only when that task is done.
 */
#include "platform/LocalAdMediator.h"

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

NEEDS_CONTENT("templates/ads/ad-break");

// The screen that stands where an ad would: "templates/ads/ad-break".
class AdBreak : public Component {
public:
    // Until the player closes it. True if its countdown had run out by then.
    Task<bool> Play(AdType type) {
        const Wording& wording = type == AdType::Rewarded ? _rewarded : _interstitial;
        _closeButton->Clicked.Subscribe(this, [this] { _isClosed = true; });
        Animate();

        const double start = Time::PreciseUnscaledNow();
        float left = wording.Seconds;
        while (!_isClosed) {
            left = wording.Seconds - static_cast<float>(Time::PreciseUnscaledNow() - start);
            // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; zero is never counted, as
            // the other text takes over there.
            _status->SetText(left > 0 ? Localize(wording.Counting, CeilToInt(left)) : Localize(wording.Over));
            _progress->SetFill(1 - left / wording.Seconds);
            _doneMark->SetActive(left <= 0);
            co_await NextFrame();
        }
        // Goes by the countdown as last drawn, since the loop ends on a click without working it
        // out again.
        co_return left <= 0;
    }

private:
    struct Wording {
        float Seconds = 5;
        TextKey Counting;
        TextKey Over;

        DESCRIBE(Wording, (), Seconds, Counting, Over);
    };

    void Animate() {
        Tween::To(this, Owner().Require<CanvasGroup>(), &CanvasGroup::Alpha, 1.f, 0.2f).From(0.f).Unscaled();
        Tween::LocalRotate(this, _rays, Vec3(0, 0, -360), 30, Turn::Beyond360)
            .Ease(Ease::Linear)
            .Loops(Tween::Forever)
            .Unscaled();
        Tween::Scale(this, _picture, 1.06f, 0.45f).Ease(Ease::InOutSine).Loops(Tween::Forever, Loop::Yoyo).Unscaled();
    }

    Wording _rewarded;
    Wording _interstitial;
    Ref<Button> _closeButton;
    Ref<Text> _status;
    Ref<Graphic> _progress;
    Ref<Object> _doneMark;
    Ref<Object> _rays;
    Ref<Object> _picture;

    bool _isClosed = false;

    DESCRIBE(AdBreak, (Component), _rewarded, _interstitial, _closeButton, _status, _progress, _doneMark, _rays,
             _picture);
};

REGISTER(AdBreak);

void LocalAdMediator::Initialize(const std::string&, const Options&) {
    // The loop never returns by itself, so a repeated call starts no second one.
    if (_caching.IsDone()) _caching = KeepCacheFull();
}

bool LocalAdMediator::CanShow(AdType type) const {
    return HasFill && _showing.IsDone() && _slots[static_cast<std::size_t>(type)].Loaded;
}

void LocalAdMediator::Show(AdType type, const std::string& placement) {
    if (CanShow(type))
        _showing = RunBreak(type, placement);
    else
        AfterReal(this, 0, [this, type] { Notified.Raise(type, AdNotice::FailedToShow); });
}

Task<> LocalAdMediator::KeepCacheFull() {
    constexpr float LoadSeconds = 0.5f;
    // Leaves the caller until the next frame to subscribe to Initialized.
    co_await NextFrame();
    _isInitialized = true;
    Initialized.Raise();
    while (true) {
        for (const AdType type : EnumValues<AdType>) {
            Slot& slot = SlotOf(type);
            // The exchange comes last, so a slot is marked only when it may load, and Loaded is
            // raised only when the flag turns from false to true.
            if (HasFill && slot.AutoCache && !std::exchange(slot.Loaded, true)) Notified.Raise(type, AdNotice::Loaded);
        }
        co_await RealDelay(LoadSeconds);
    }
}

Task<> LocalAdMediator::RunBreak(AdType type, std::string placement) {
    // Spent before the outcome is known: a failed show costs the loaded ad too, and the loop may
    // refill the slot during the break.
    SlotOf(type).Loaded = false;
    co_await NextFrame();
    if (FailsToShow) co_return Notified.Raise(type, AdNotice::FailedToShow);

    const Ref<Object> screen =
        Instantiate(Content::Load<Template>("templates/ads/ad-break"), &Global<World>().PersistentScene().Root());
    Notified.Raise(type, AdNotice::Shown);
    const bool watchedToTheEnd = co_await screen->Require<AdBreak>().Play(type);
    Destroy(*screen);

    // Closing early raises just Closed after Shown. A full rewarded break raises Finished, then
    // the revenue, then Closed; a full interstitial skips Finished.
    if (watchedToTheEnd) {
        if (type == AdType::Rewarded) Notified.Raise(type, AdNotice::Finished);
        RevenueReceived.Raise({.AdType = EnumName(type), .NetworkName = Name(), .Placement = placement});
    }
    // This routine is not done yet, so CanShow is still false for a listener called from here.
    Notified.Raise(type, AdNotice::Closed);
}

} // namespace greenhold
