#pragma once

#include <vector>
#include "engine/base/OrderedMap.h"
#include "engine/base/Random.h"

#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/economy/supplies/Storage.h"
#include "game/offers/OfferData.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Button;
class LevelEstates;
class OfferButton;
class OfferRewardCell;
class OfferSystem;
struct OffersSession;
class ScenesSwitcher;
class TapTap;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

struct DelivererPoints;
class SuppliesDeliveryDispatcher;

// Which offer the water chest carries in a location, from a level of the GEC on.
struct LocationWaterChestMapping {
    // The number of completed locations at which it applies.
    int LocationId = 0;
    OrderedMap<int, OfferData*> OfferDatas;

    DESCRIBE(LocationWaterChestMapping, (), LocationId, OfferDatas);
};

struct WaterChestOfferConfig : Asset {
    // A purchase of one of these takes the chest away.
    std::vector<OfferData*> TargetOffers;
    // A tappable chest; its root is what a tap names.
    const Template* OfferChestTemplate = nullptr;
    std::vector<LocationWaterChestMapping> Mappings;

    void Validate() const;
    DESCRIBE(WaterChestOfferConfig, (Asset), TargetOffers, OfferChestTemplate, Mappings);
};

// A chest that floats in with a water delivery and carries an offer: it lands, bounces now and then, and a tap on it
// opens its offer. It goes when that is bought or after three minutes, and comes again no sooner than twenty minutes
// later. Owned by the settlement's context.
class WaterChestOfferSystem : public Service, public IInitializable {
public:
    static constexpr float StaySeconds = 180;
    static constexpr float Speed = 1;

    WaterChestOfferSystem(const WaterChestOfferConfig& config, SuppliesDeliveryDispatcher& deliveries,
                          const DelivererPoints& points, TapTap& tapTap, WindowsManager& windows,
                          InGameNotifications& notifications, OfferSystem& offers, LevelEstates& estates,
                          ScenesSwitcher& scenes, OffersSession& session);

    void Initialize() override { ChooseOffer(); }

    const OfferData* CurrentOffer() const { return _currentOfferData; }
    Object* Chest() const { return _chest.Get(); }
    void TrySpawn();
    void Remove();

private:
    void ChooseOffer();
    Task<> Float(Ref<Object> chest);
    Task<> Bounce(Ref<Object> chest);

    const WaterChestOfferConfig& _config;
    const DelivererPoints& _points;
    WindowsManager& _windows;
    InGameNotifications& _notifications;
    OfferSystem& _offers;
    LevelEstates& _estates;
    ScenesSwitcher& _scenes;
    OffersSession& _session;
    const OfferData* _currentOfferData = nullptr;
    Ref<Object> _chest;
    InGameNotifications::Entry _currentNotification;
    Scope _stay{this};
    // The chest is only seen: its draws are its own, and leave the game's numbers as they were.
    RandomStream _draws{0x3A7E5C4E57};
};

struct WaterChestOfferPopupContent : WindowContent {
    const OfferData* CurrentOffer = nullptr;
};

// The water chest's offer: what it gives and its buy button. Once bought it closes a moment later.
class WaterChestOfferPopup : public Window, public ISuppliesAddSource {
public:
    void Inject(OfferSystem& offers) { _offers = &offers; }
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return Owner().Position(); }

private:
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;
    Task<> CloseSoon();

    Ref<Object> _rewardsContainer;
    TemplateOf<OfferRewardCell> _rewardTemplate;
    Ref<OfferButton> _offerButton;
    Ref<Button> _crossButton;

    OfferSystem* _offers = nullptr;
    std::vector<Ref<Object>> _rows;
    Scope _loaded{this};

    DESCRIBE(WaterChestOfferPopup, (Window), _rewardsContainer, _rewardTemplate, _offerButton, _crossButton);
};

} // namespace greenhold::settlement
