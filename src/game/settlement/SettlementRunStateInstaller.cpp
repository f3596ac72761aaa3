#include "engine/di/Context.h"
#include "game/offers/invest/Investment.h"
#include "game/offers/offline/OfflineReward.h"
#include "game/offers/rateus/RateUs.h"
#include "game/settlement/acceleration/DrAlbert.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/campaign/BattleReturn.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "game/settlement/robots/Robots.h"

namespace greenhold::settlement {
namespace {

// What the settlement remembers from one of its scenes to the next, for as long as the game runs. On the project
// context.
class SettlementRunStateInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<GameplayExitTime>();
        container.Bind<CraftWindowMemory>();
        container.Bind<DrAlbertSession>();
        container.Bind<AccelerationSession>();
        container.Bind<DeliveriesSession>();
        container.Bind<RobotsRegistry>();
        container.Bind<OfflineTime>().NonLazy();
        container.Bind<RateUsSession>();
        container.Bind<InvestSession>();
    }

    DESCRIBE(SettlementRunStateInstaller, (Installer));
};
REGISTER(SettlementRunStateInstaller);

} // namespace
} // namespace greenhold::settlement
