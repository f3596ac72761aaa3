/*
 * Floats a tappable chest in when a water delivery starts, shows its offer in a popup and takes
 * the chest away again. ChooseOffer keeps the current offer in step with the GEC level, and
 * TrySpawn does nothing while there is none. A tap hands that offer to the popup; a purchase comes
 * back as an event from the offer system, which the chest's system and the popup each hear for
 * themselves. Remove serves purchase and timeout alike and writes to the session the earliest time
 * for the next chest, which TrySpawn reads.
 */
#include "game/settlement/offers/WaterChest.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/offers/OfferConditions.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "game/settlement/deliveries/SuppliesDeliverySettings.h"

namespace greenhold::settlement {

REGISTER(WaterChestOfferConfig);
REGISTER(WaterChestOfferPopup);

namespace {

// Counted from the removal, not the spawn: a chest that came at 12:00 and timed out at 12:03 can
// be followed from 12:23 on, by the first water delivery after that.
constexpr auto WaterChestCooldown = std::chrono::minutes(20);
// A purchase's supplies have flown by then.
constexpr float CloseAfterPurchaseSeconds = 2.5f;

} // namespace

void WaterChestOfferConfig::Validate() const {
    if (!OfferChestTemplate) throw Error("offerChestTemplate is needed");
    // ChooseOffer searches upwards from 0 and takes only higher levels, so an offer below level 1
    // could never be picked.
    for (const LocationWaterChestMapping& mapping : Mappings)
        for (const auto& [level, offer] : mapping.OfferDatas)
            if (!offer || level < 1) throw Error("a mapping's offers need a GEC level from 1 and an offer");
}

WaterChestOfferSystem::WaterChestOfferSystem(const WaterChestOfferConfig& config,
                                             SuppliesDeliveryDispatcher& deliveries, const DelivererPoints& points,
                                             TapTap& tapTap, WindowsManager& windows,
                                             InGameNotifications& notifications, OfferSystem& offers,
                                             LevelEstates& estates, ScenesSwitcher& scenes, OffersSession& session)
    : _config(config),
      _points(points),
      _windows(windows),
      _notifications(notifications),
      _offers(offers),
      _estates(estates),
      _scenes(scenes),
      _session(session) {
    // Offers are matched by address, so a target must be the very asset that the offer system
    // reports. A purchase made elsewhere counts too, and starts the cooldown even with no chest
    // out.
    _offers.OnOfferPurchased.Subscribe(this, [this](const OfferData& offer, bool) {
        if (std::ranges::find(_config.TargetOffers, &offer) != _config.TargetOffers.end()) Remove();
    });
    tapTap.Tap.Subscribe(this, [this](Object& tapped, Vec3) {
        if (!_chest || !_currentOfferData) return;
        // A hit on the chest or on a direct child of it counts; an object deeper down does not.
        if (&tapped != _chest.Get() && tapped.Parent() != _chest.Get()) return;
        auto content = std::make_shared<WaterChestOfferPopupContent>();
        // Read at the tap, so a chest that arrived before a GEC upgrade shows the offer chosen
        // after it.
        content->CurrentOffer = _currentOfferData;
        _windows.Open(WindowKey::WaterChestOfferPopup, std::move(content));
    });
    deliveries.DeliveryStarted.Subscribe(this, [this](DeliveryType type) {
        if (type == DeliveryType::Water) TrySpawn();
    });
    _estates.GroupUpgraded.Subscribe(this, [this](EstateGroup group, int) {
        if (group == EstateGroup::GEC) ChooseOffer();
    });
}

void WaterChestOfferSystem::ChooseOffer() {
    const int gec = _estates.GetGroupLevel(EstateGroup::GEC);
    if (gec == 0) return;
    _currentOfferData = nullptr;
    // The count of completed levels must match exactly, and the first match wins. Without one the
    // offer stays null, which keeps TrySpawn and taps idle.
    const auto mapping =
        std::ranges::find(_config.Mappings, _scenes.CompletedLevels(), &LocationWaterChestMapping::LocationId);
    if (mapping == _config.Mappings.end()) return;
    // Takes the highest level that the GEC has reached: with offers at 1, 5 and 9, a GEC at 6 gets
    // the one at 5. If even the lowest is out of reach, there is no offer.
    int best = 0;
    for (const auto& [level, offer] : mapping->OfferDatas)
        if (level <= gec && level > best) {
            best = level;
            _currentOfferData = offer;
        }
}

// Runs at every water delivery, so each reason against a chest is checked anew; the first check
// also keeps a second chest from joining one that is still out.
void WaterChestOfferSystem::TrySpawn() {
    if (_chest || !_currentOfferData || _estates.GetGroupLevel(EstateGroup::GEC) == 0) return;
    if (_offers.IsOfferPurchased(*_currentOfferData) || _points.WaterSpawnPoints.empty() || !_points.OfferChestEndPoint)
        return;
    if (Time::UtcNow() < _session.WaterChestAfter) return;
    const Object& start = *_points.WaterSpawnPoints[_draws.Range(0, static_cast<int>(_points.WaterSpawnPoints.size()))];
    Object& chest = Instantiate(*_config.OfferChestTemplate, start.Position(), start.Rotation());
    _chest = &chest;
    if (!_currentNotification)
        _currentNotification = _notifications.AddNotification(InGameNotificationType::WaterChestOffer, &chest);
    // The flight and the timer share one scope, so Remove stops both. The stay counts from here,
    // flight included: at speed 1, a chest 40 units away spends 40 of its 180 seconds on the way.
    Float(&chest).Within(&_stay);
    After(&_stay, StaySeconds, [this] { Remove(); });
}

Task<> WaterChestOfferSystem::Float(Ref<Object> chest) {
    const Vec3 end = _points.OfferChestEndPoint->Position();
    const float seconds = Distance(end, chest->Position()) / Speed;
    co_await Tween::Move(&*chest, chest, end, seconds).Ease(Ease::Linear);
    co_await Bounce(chest);
}

Task<> WaterChestOfferSystem::Bounce(Ref<Object> chest) {
    while (chest) {
        // The jump is not awaited; the delay of at least 7 seconds outlasts its 0.6, so each jump
        // starts from where the chest rests.
        Tween::Jump(&*chest, chest, chest->Position(), 0.5f, 1, 0.6f).Ease(Ease::OutQuad);
        co_await Delay(static_cast<float>(_draws.Range(7, 15)));
    }
}

// The cooldown and the clearing of notifications come before the check for a chest, so they happen
// without one as well.
void WaterChestOfferSystem::Remove() {
    _session.WaterChestAfter = Time::UtcNow() + WaterChestCooldown;
    _notifications.RemoveAllWithType(InGameNotificationType::WaterChestOffer);
    _currentNotification = nullptr;
    _stay.CancelWork();
    if (!_chest) return;
    // From here on TrySpawn and the tap handler see no chest, while this copy keeps track of the
    // object through its last animation.
    const Ref<Object> chest = std::exchange(_chest, nullptr);
    const Vec3 scale = chest->LocalScale();
    // Jump and spin share the first 0.5 seconds, then come 0.2 of swelling and 0.35 of shrinking:
    // 1.05 seconds until the object is destroyed.
    Tween::Sequence(&*chest)
        .Append(Tween::Jump(&*chest, chest, chest->Position(), 1.2f, 1, 0.5f).Ease(Ease::OutQuad))
        .Join(Tween::Rotate(&*chest, chest, Vec3(0, 360, 0), 0.5f, Turn::Beyond360))
        .Append(Tween::Scale(&*chest, chest, scale * 1.2f, 0.2f).Ease(Ease::OutBack))
        .Append(Tween::Scale(&*chest, chest, 0.f, 0.35f).Ease(Ease::InBack))
        .OnComplete([chest] {
            if (chest) Destroy(*chest);
        });
}

void WaterChestOfferPopup::CheckContent() const {
    Window::CheckContent();
    if (!_rewardsContainer || !_rewardTemplate || !_offerButton || !_crossButton)
        throw Error("it needs its rewards' place and look, its offer button and its close button");
}

Task<> WaterChestOfferPopup::LoadResources(Scope* operation) {
    const auto* content = Content<WaterChestOfferPopupContent>();
    if (content && content->CurrentOffer) {
        const OfferData& offer = *content->CurrentOffer;
        _offerButton->SetOfferData(offer);
        // Rewards that are not supplies get no cell. The owner of each cell is kept so that
        // UnloadResources can destroy the whole object.
        for (const OfferReward& reward : offer.Rewards)
            if (reward.IsSupplyReward()) {
                OfferRewardCell& cell = Instantiate(_rewardTemplate, _rewardsContainer.Get());
                cell.Load(reward);
                _rows.emplace_back(&cell.Owner());
            }
        _offers->OnOfferPurchased.Subscribe(&_loaded, [this, &offer](const OfferData& bought, bool) {
            if (&bought == &offer) CloseSoon().Within(&_loaded);
        });
    }
    // CloseSoon switches both buttons off and leaves them so; loading the window again has to
    // bring them back.
    _offerButton->GetButton().Interactable = true;
    _crossButton->Interactable = true;
    co_await Window::LoadResources(operation);
}

Task<> WaterChestOfferPopup::CloseSoon() {
    // With both buttons off, the offer can't be bought twice nor the window closed by its cross
    // during the wait.
    _offerButton->GetButton().Interactable = false;
    _crossButton->Interactable = false;
    co_await Delay(CloseAfterPurchaseSeconds);
    TryClose();
}

void WaterChestOfferPopup::UnloadResources() {
    // Comes first so that a CloseSoon still waiting can't try to close the window after it has
    // been unloaded.
    _loaded.CancelWork();
    for (const Ref<Object>& row : _rows)
        if (row) Destroy(*row);
    _rows.clear();
    Window::UnloadResources();
}

// Binds the water chest.
class WaterChestOfferSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        // The system acts through its subscriptions, so it is built at once instead of when
        // something asks for it. It keeps a reference to the config, which must outlive it.
        container.Bind<WaterChestOfferSystem>(std::cref(*_config)).NonLazy();
    }

    WaterChestOfferConfig* _config = nullptr;

    DESCRIBE(WaterChestOfferSystemInstaller, (Installer), _config);
};

REGISTER(WaterChestOfferSystemInstaller);

} // namespace greenhold::settlement
