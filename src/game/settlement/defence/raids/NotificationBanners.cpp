/*
 * Turns events of the settlement into banners and plays them one after another. The launcher
 * subscribes to building, raid and boss events in Initialize and queues a request for each one
 * that deserves a banner; a single ShowAll loop drains the queue. For each request the loop
 * instantiates the banner's template, hands it the value, waits, calls PlayHide, waits again and
 * destroys the object. The strips start their entrance by themselves in OnEnable, so the loop only
 * has to time their stay and their exit.
 */
#include "game/settlement/defence/raids/NotificationBanners.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/Estate.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/boss/BossRaidRunner.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"

namespace greenhold::settlement {
namespace {

constexpr float ShowSeconds = 0.25f;
constexpr float StarsSeconds = 0.75f;
// Raids of the creatures come in with their noise first.
constexpr float CreatureRaidDelay = 1;
// The raid strip's icon bursts in, the strip unrolls behind it, and then its words pop up.
constexpr float BurstSeconds = 0.22f;
constexpr float WordsSeconds = 0.1f;
constexpr float GlowSeconds = 0.2f;

class NotificationBannersInstaller : public Installer {
public:
    // Install dereferences the config without a check of its own, so a missing one has to be
    // caught here.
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
REGISTER(StartRaidStrip);

void NotificationBannersConfig::Validate() const {
    if (ActiveDuration <= 0 || HideDuration < 0) throw Error("the durations must be above 0");
}

// The scale items are not required: the loops below skip empty entries, and an empty list simply
// animates nothing.
void BattlePowerStrip::CheckContent() const {
    if (!_background || !_valueText || !_stars) throw Error("It needs a background, a valueText and stars");
}

// Unfolds the background from zero height while its image, if it has one, fades in. The stars take
// 0.75 seconds against 0.25 for the rest, so they are still brightening when the strip already
// stands open.
void BattlePowerStrip::OnEnable() {
    Object& background = _background->Owner();
    background.SetLocalScale({1, 0, 1});
    Tween::ScaleY(WhileEnabled(), &background, 1.f, ShowSeconds).Ease(Ease::InSine);
    if (auto* image = background.Get<Image>())
        Tween::To(WhileEnabled(), Ref<Graphic>(image), &Graphic::Alpha, &Graphic::SetAlpha, 1.f, ShowSeconds)
            .From(0.f)
            .Ease(Ease::InSine);
    Tween::To(WhileEnabled(), Ref<Graphic>(_stars.Get()), &Graphic::Alpha, &Graphic::SetAlpha, 1.f, StarsSeconds)
        .From(0.f)
        .Ease(Ease::InSine);
    for (const Ref<Rect>& item : _scaleItems)
        if (item) Tween::Scale(WhileEnabled(), &item->Owner(), 1.f, ShowSeconds).From(0.f).Ease(Ease::InSine);
}

void BattlePowerStrip::SetValue(const std::string& value) {
    _valueText->SetText(Localize("hud_battle_power_gained", value));
}

// These tweens have no From, so they start at whatever scale and alpha the strip has now. The
// background only folds up; its image is not faded.
void BattlePowerStrip::PlayHide(float seconds) {
    Tween::ScaleY(WhileEnabled(), &_background->Owner(), 0.f, seconds).Ease(Ease::InSine);
    Tween::To(WhileEnabled(), Ref<Graphic>(_stars.Get()), &Graphic::Alpha, &Graphic::SetAlpha, 0.f, seconds)
        .Ease(Ease::InSine);
    for (const Ref<Rect>& item : _scaleItems)
        if (item) Tween::Scale(WhileEnabled(), &item->Owner(), 0.f, seconds).Ease(Ease::InSine);
}

// The glow is optional, and each use of it is guarded.
void StartRaidStrip::CheckContent() const {
    if (!_background || !_descriptionContainer || !_icon)
        throw Error("It needs a background, a descriptionContainer and an icon");
}

void StartRaidStrip::OnEnable() {
    Scope* scope = WhileEnabled();
    Object& icon = _icon->Owner();
    Object& background = _background->Owner();
    Image* iconImage = icon.Get<Image>();
    Image* backgroundImage = background.Get<Image>();
    const auto fade = [scope](Image* image, float to, float seconds) {
        return Tween::To(scope, Ref<Graphic>(image), &Graphic::Alpha, &Graphic::SetAlpha, to, seconds)
            .Ease(Ease::InSine);
    };
    const auto widen = [&](float to) {
        return Tween::Scale(scope, &background, Vec3(to, 1, 1), BurstSeconds).Ease(Ease::InSine);
    };

    // The scale tweens have no From and start from these values, so the poses must be set before
    // the sequence is built.
    icon.SetLocalScale(Vec3(1.4f));
    background.SetLocalScale({0, 1, 1});
    _descriptionContainer->Owner().SetLocalScale(Vec3(0));
    // The glow's fade belongs to the last step; without this line the glow would show from the
    // first frame.
    if (_glow) _glow->SetAlpha(0);

    _show = Tween::Sequence(scope)
                .Append(Tween::Scale(scope, &icon, 0.85f, BurstSeconds).Ease(Ease::InSine))
                .Join(widen(0.5f));
    // The icon and the background are held as Rects, so either may lack an Image; its fades are
    // then left out and the scaling still plays.
    if (iconImage) _show.Join(fade(iconImage, 1, BurstSeconds).From(0.2f));
    if (backgroundImage) _show.Join(fade(backgroundImage, 0.5f, BurstSeconds).From(0.f));
    _show.Append(Tween::Scale(scope, &icon, 1.f, BurstSeconds).Ease(Ease::InQuad)).Join(widen(1));
    if (backgroundImage) _show.Join(fade(backgroundImage, 1, BurstSeconds));
    _show.Append(Tween::Scale(scope, &_descriptionContainer->Owner(), 1.f, WordsSeconds));
    if (_glow) _show.Join(fade(_glow.Get(), 1, GlowSeconds).From(0.f));
}

void StartRaidStrip::OnDisable() {
    _show.Kill();
    _hide.Kill();
}

// Shrinks the whole strip and not its parts. OnEnable does not restore this scale, which suits the
// launcher, since it creates a fresh strip for every request.
void StartRaidStrip::PlayHide(float seconds) {
    _hide = Tween::Scale(WhileEnabled(), &Owner(), 0.f, seconds).Ease(Ease::InSine);
}

NotificationBannersLauncher::NotificationBannersLauncher(const NotificationBannersConfig& config,
                                                         ConstructionSite& site, WindowsManager& windows,
                                                         TowerDefenceRunner& raids, BossRaidRunner& bossRaids)
    : _config(config), _site(site), _windows(windows), _raids(raids), _bossRaids(bossRaids) {}

// Every enemy type without a case of its own gets the ghoul banner, and with it the delay in
// ShowAll.
NotificationBannerType NotificationBannersLauncher::BannerOf(const TDRaid& raid) {
    switch (raid.EnemyType()) {
        case TDRaidEnemyType::Raider: return NotificationBannerType::RaidersRaid;
        case TDRaidEnemyType::Cockroach: return NotificationBannerType::CockroachInvasion;
        default: return NotificationBannerType::GhoulRaid;
    }
}

void NotificationBannersLauncher::Initialize() {
    // Finished passes any estate record; only constructable ones with battle power above 0 are
    // announced.
    _site.Finished.Subscribe(this, [this](EstateRecord& record) {
        const auto* built = dynamic_cast<const ConstructableEstateRecord*>(&record);
        if (built && built->BattlePower > 0)
            AddToQueueAndTryShow(NotificationBannerType::BattlePower, std::to_string(built->BattlePower));
    });
    _raids.Started.Subscribe(this, [this](TDRaid& raid) { AddToQueueAndTryShow(BannerOf(raid)); });
    _bossRaids.Started.Subscribe(
        this, [this](BossTdRaidOccasion&) { AddToQueueAndTryShow(NotificationBannerType::BossRaid); });
    // A boss raid that ends with the boss alive shows nothing.
    _bossRaids.Finished.Subscribe(this, [this](BossTdRaidOccasion& raid) {
        if (raid.IsBossKilled()) AddToQueueAndTryShow(NotificationBannerType::BossDefeated);
    });
}

// The request is queued before the check, so a running loop picks it up by itself and a second
// loop is never started beside it.
void NotificationBannersLauncher::AddToQueueAndTryShow(NotificationBannerType type, std::string value) {
    _toShow.push_back({type, std::move(value)});
    if (!_isShowing) ShowAll();
}

Task<> NotificationBannersLauncher::ShowAll() {
    _isShowing = true;
    while (!_toShow.empty()) {
        // A copy, because pop_front destroys the queued element while the request is still needed
        // across the waits below.
        const Request request = _toShow.front();
        _toShow.pop_front();
        const TemplateOf<NotificationBannersBase>* banner = _config[request.Type];
        // A type without a banner is dropped at once and costs the queue no time.
        if (!banner || !*banner) continue;
        // The delay holds up the whole queue: with the default durations a ghoul raid takes 1 + 2
        // + 0.4 = 3.4 seconds before the next request is looked at.
        if (request.Type == NotificationBannerType::GhoulRaid ||
            request.Type == NotificationBannerType::CockroachInvasion)
            co_await Delay(CreatureRaidDelay);
        NotificationBannersBase& shown = Instantiate(*banner, &_windows.GetWindow(WindowKey::MainPanel).Owner());
        shown.SetValue(request.Value);
        co_await Delay(_config.ActiveDuration);
        shown.PlayHide(_config.HideDuration);
        // Waits as long as the exit lasts, so that the object is not destroyed in the middle of
        // it.
        co_await Delay(_config.HideDuration);
        Destroy(shown.Owner());
    }
    // No wait lies between finding the queue empty and this line, so the next request sees the
    // flag down and starts a new loop.
    _isShowing = false;
}

} // namespace greenhold::settlement
