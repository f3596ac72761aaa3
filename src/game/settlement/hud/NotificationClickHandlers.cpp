#include "engine/async/Waits.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/ScareHand.h"

namespace greenhold::settlement {
namespace {

// Pays caps for a finished building, by what the first construction at its place cost.
class CompleteBuildingNotificationHandler : public NotificationClickHandlerSO {
public:
    void Inject(ConstructionSite& constructionSite, Storages& storages, Buildings& buildings,
                IObserversState& triggers) {
        _triggers = &triggers;
        _constructionSite = &constructionSite;
        _storages = &storages;
        _buildings = &buildings;
    }

    void HandleClick(const InGameNotification& notification, Scope* scene) override {
        if (!notification.Reason || !_triggers->IsHappened(*_gameObserver)) return;
        const int amount = RewardFor(*notification.Reason);
        if (amount < 1) return;
        After(scene, PaySeconds,
              [&caps = (*_storages)[SupplyType::Caps], amount, from = notification.Reason->Position()] {
                  caps.PutFromSource(Giver(from), amount);
              });
    }

    void Validate() const {
        if (!_gameObserver) throw Error("'gameObserver' is missing");
    }

private:
    static constexpr int CapsPerSupply = 100;
    // By then the camera has nearly arrived.
    static constexpr float PaySeconds = 0.9f;

    struct Giver : ISuppliesAddSource {
        explicit Giver(Vec3 place) : Place(place) {}
        bool IsSuppliesSourceUI() const override { return false; }
        Vec3 StartPosition() const override { return Place; }

        Vec3 Place;
    };

    int RewardFor(const Object& reason) const {
        for (const ConstructableEstateRecord* record : _constructionSite->FinishedRecords()) {
            const BuildingPlace* place = _buildings->GetBuildingPlace(*record->Estate);
            if (!place || &place->Owner() != &reason) continue;
            std::int64_t cost = 0;
            for (const auto& [type, count] : record->Supplies) cost += count;
            return SaturateToInt(cost * CapsPerSupply);
        }
        return 0;
    }

    // Nothing is paid before it has fired.
    const GameObserver* _gameObserver = nullptr;
    ConstructionSite* _constructionSite = nullptr;
    IObserversState* _triggers = nullptr;
    Storages* _storages = nullptr;
    Buildings* _buildings = nullptr;

    DESCRIBE(CompleteBuildingNotificationHandler, (NotificationClickHandlerSO), _gameObserver);
};

REGISTER(CompleteBuildingNotificationHandler);

class ScareClickHandlerNotification : public NotificationClickHandlerSO {
public:
    void Inject(ScareHand& hand) { _hand = &hand; }

    void HandleClick(const InGameNotification& notification, Scope*) override {
        if (notification.Reason) _hand->PointAt(*notification.Reason, _handPrefab, _handOffsetY);
    }

    void Validate() const {
        if (!_handPrefab) throw Error("'handPrefab' is missing");
    }

private:
    TemplateOf<ToWorldAttacher> _handPrefab;
    float _handOffsetY = 1.2f;
    ScareHand* _hand = nullptr;

    DESCRIBE(ScareClickHandlerNotification, (NotificationClickHandlerSO), _handPrefab, _handOffsetY);
};

REGISTER(ScareClickHandlerNotification);

} // namespace
} // namespace greenhold::settlement
