#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/raids/RaidRewardAirdrop.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/defence/towers/Defences.h"

namespace greenhold::settlement {
namespace {

// Binds the raids of the settlement: their raiders, their runner and judge, and the chests that won ones leave. The
// ways are the installer's own children.
class TowerDefenceInstaller : public Installer {
public:
    void Validate() const {
        if (!_raidsSettings || !_rewardAirdropConfig) throw Error("raidsSettings and rewardAirdropConfig are needed");
    }
    void CheckContent() const override {
        if (Ways().empty()) throw Error("a settlement needs a raid way");
    }

private:
    void Install(Container& container) override {
        // Once the building places are known.
        container.Bind<Defences>().WithOrder(Buildings::Order + 1);
        container.Bind<RaiderFactory>();
        container.BindInstance(*_raidsSettings);
        container.BindInstance(*_rewardAirdropConfig);
        container.Bind<TDRaidsProgression>();
        container.Bind<TowerDefenceRunner>(Ways());
        container.Bind<TDRaidProgressionHandler>();
        container.Bind<TdRaidRewardAirdropChestOpener>().NonLazy();
        container.Bind<TDRaidRewardAirdrop>();
        container.Bind<TDRaidRewardAirdropChestsSaveBehaviour>();
        container.Bind<TDRaidsSaves>();
        container.Bind<RaidRewardAirdropNotifications>().NonLazy();
        container.Bind<TDRaidNotifications>().NonLazy();
        // It has no other entry point, and must hear the first raid.
        container.Bind<TowerDefenceFeedbacks>().NonLazy();
    }

    std::vector<Ref<TDWay>> Ways() const {
        std::vector<Ref<TDWay>> ways;
        for (TDWay* way : Owner().GetAllInChildren<TDWay>(Inactive::Include)) ways.emplace_back(way);
        return ways;
    }

    RaidsSettings* _raidsSettings = nullptr;
    TDRaidRewardAirdropConfig* _rewardAirdropConfig = nullptr;

    DESCRIBE(TowerDefenceInstaller, (Installer), _raidsSettings, _rewardAirdropConfig);
};

REGISTER(TowerDefenceInstaller);

} // namespace
} // namespace greenhold::settlement
