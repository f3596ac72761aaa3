/*
 * Shows banners over the main panel one at a time, from a queue that finished buildings with
 * battle power feed. The launcher creates a banner from the config's template for the request's
 * type, gives it its value, waits, has it play its hiding and destroys it. BattlePowerStrip is one
 * such banner: it animates itself in when enabled and out when told to, and leaves its destruction
 * to the launcher.
 */
#include "game/settlement/hud/NotificationBanners.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/economy/estates/Estate.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

constexpr float ShowSeconds = 0.25f;
constexpr float StarsSeconds = 0.75f;
// Raids of the creatures come in with their noise first.
constexpr float CreatureRaidDelay = 1;

class NotificationBannersInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("'config' is missing");
    }

private:
    void Install(Container& container) override { container.Bind<NotificationBannersLauncher>(std::cref(*_config)); }

    const NotificationBannersConfig* _config = nullptr;

    DESCRIBE(NotificationBannersInstaller, (Installer), _config);
};

REGISTER(NotificationBannersInstaller);

} // namespace

REGISTER(NotificationBannersConfig);
REGISTER(BattlePowerStrip);

void NotificationBannersConfig::Validate() const {
    if (ActiveDuration <= 0 || HideDuration < 0) throw Error("the durations must be above 0");
}

void BattlePowerStrip::CheckContent() const {
    if (!_background || !_valueText || !_stars) throw Error("It needs a background, a valueText and stars");
}

void BattlePowerStrip::OnEnable() {
    Object& background = _background->Owner();
    // Flattened before the tween starts, since this tween has no From and grows from the current
    // scale.
    background.SetLocalScale({1, 0, 1});
    Tween::ScaleY(WhileEnabled(), &background, 1.f, ShowSeconds).Ease(Ease::InSine);
    // The image is optional; a background without one just unfolds.
    if (auto* image = background.Get<Image>())
        Tween::To(WhileEnabled(), Ref<Graphic>(image), &Graphic::Alpha, &Graphic::SetAlpha, 1.f, ShowSeconds)
            .From(0.f)
            .Ease(Ease::InSine);
    Tween::To(WhileEnabled(), Ref<Graphic>(_stars.Get()), &Graphic::Alpha, &Graphic::SetAlpha, 1.f, StarsSeconds)
        .From(0.f)
        .Ease(Ease::InSine);
    // Empty entries in the list are tolerated, here and in PlayHide.
    for (const Ref<Rect>& item : _scaleItems)
        if (item) Tween::Scale(WhileEnabled(), &item->Owner(), 1.f, ShowSeconds).From(0.f).Ease(Ease::InSine);
}

void BattlePowerStrip::SetValue(const std::string& value) {
    _valueText->SetText("POWER +" + value);
}

// The tweens start from the present values, so a strip that is still appearing turns back from
// where it is. The caller has to keep the object alive for the given seconds.
void BattlePowerStrip::PlayHide(float seconds) {
    Tween::ScaleY(WhileEnabled(), &_background->Owner(), 0.f, seconds).Ease(Ease::InSine);
    Tween::To(WhileEnabled(), Ref<Graphic>(_stars.Get()), &Graphic::Alpha, &Graphic::SetAlpha, 0.f, seconds)
        .Ease(Ease::InSine);
    for (const Ref<Rect>& item : _scaleItems)
        if (item) Tween::Scale(WhileEnabled(), &item->Owner(), 0.f, seconds).Ease(Ease::InSine);
}

NotificationBannersLauncher::NotificationBannersLauncher(const NotificationBannersConfig& config,
                                                         ConstructionSite& site, WindowsManager& windows)
    : _config(config), _site(site), _windows(windows) {}

void NotificationBannersLauncher::Initialize() {
    _site.Finished.Subscribe(this, [this](EstateRecord& record) {
        // The site reports records of any estate; those that aren't constructable, or add no
        // battle power, get no banner.
        const auto* built = dynamic_cast<const ConstructableEstateRecord*>(&record);
        if (built && built->BattlePower > 0)
            AddToQueueAndTryShow(NotificationBannerType::BattlePower, std::to_string(built->BattlePower));
    });
}

void NotificationBannersLauncher::AddToQueueAndTryShow(NotificationBannerType type, std::string value) {
    _toShow.push_back({type, std::move(value)});
    // While a banner is up, the request is just queued and the running loop picks it up. A second
    // loop would show banners on top of one another.
    if (!_isShowing) ShowAll();
}

// Works until the queue is empty, including requests added during its waits. Nothing is awaited
// between finding the queue empty and clearing the flag, so a request can't slip in between and be
// left lying.
Task<> NotificationBannersLauncher::ShowAll() {
    _isShowing = true;
    while (!_toShow.empty()) {
        // Copied, not referenced: the entry is popped at once, and the value is needed after the
        // wait below.
        const Request request = _toShow.front();
        _toShow.pop_front();
        const TemplateOf<NotificationBannersBase>* banner = _config[request.Type];
        // A type without a template is dropped before any delay, so it doesn't hold up the next
        // request.
        if (!banner || !*banner) continue;
        if (request.Type == NotificationBannerType::GhoulRaid ||
            request.Type == NotificationBannerType::CockroachInvasion)
            co_await Delay(CreatureRaidDelay);
        NotificationBannersBase& shown = Instantiate(*banner, &_windows.GetWindow(WindowKey::MainPanel).Owner());
        shown.SetValue(request.Value);
        co_await Delay(_config.ActiveDuration);
        shown.PlayHide(_config.HideDuration);
        // The hiding runs on its own, so the object has to outlive it. With 3 s active and 0.5 s
        // to hide, the next banner starts after 3.5 s.
        co_await Delay(_config.HideDuration);
        Destroy(shown.Owner());
    }
    _isShowing = false;
}

} // namespace greenhold::settlement
