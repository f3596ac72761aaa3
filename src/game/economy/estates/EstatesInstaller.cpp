/*
 * Binds a location's estate catalogue and its saves, buys the estates it begins with, and turns
 * upgrades into experience. The rewarder listens to `GroupUpgraded` and consults the flag of
 * `AlwaysBoughtEstates`, so that purchases made by the scene itself are not rewarded.
 */
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "game/core/player/Player.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/economy/estates/InfinityEstates.h"

namespace greenhold {

// The estates that a location begins with, bought again at every start of its scene. Owned by the scene.
class AlwaysBoughtEstates : public Component, public IInitializable {
public:
    void Inject(LevelEstates& levelEstates) { _levelEstates = &levelEstates; }
    void Initialize() override {
        // The flag must cover the whole loop, as the rewarder reads it when an upgrade is
        // announced.
        _isBuying = true;
        for (Estate* estate : _estates) _levelEstates->Buy(*estate);
        _isBuying = false;
    }

    // While its estates are being bought: what a location begins with earns nothing.
    bool IsBuying() const { return _isBuying; }

private:
    std::vector<Estate*> _estates;
    LevelEstates* _levelEstates = nullptr;
    bool _isBuying = false;

    DESCRIBE(AlwaysBoughtEstates, (Component), _estates);
};

namespace {

// Gives the player experience for each upgrade. Owned by the scene's context.
class AfterConstructionRewarder : public Service, public IInitializable {
public:
    // The two pointers may be null: without a player nothing is awarded, and without starting
    // estates each upgrade counts.
    AfterConstructionRewarder(Player* player, LevelEstates& levelEstates, AlwaysBoughtEstates* alwaysBought)
        : _player(player), _levelEstates(levelEstates), _alwaysBought(alwaysBought) {}

    void Initialize() override {
        _levelEstates.GroupUpgraded.Subscribe(this, &AfterConstructionRewarder::OnBuildingFinished);
    }

private:
    void OnBuildingFinished(EstateGroup group, int level) {
        Log::Info("[EXP] {} {}", group, level);
        if (!_player || (_alwaysBought && _alwaysBought->IsBuying())) return;
        // The experience comes from the group's current built record; the event's level is just
        // logged.
        const EstateRecord* built = _levelEstates.GetCurrentBuiltRecord(group);
        Log::Info("[EXP] Built -> {}", built ? built->Estate->Name() : "");
        if (built) _player->AddExperience(built->Exp);
    }

    Player* _player;
    LevelEstates& _levelEstates;
    AlwaysBoughtEstates* _alwaysBought;
};

class EstatesInstaller : public Installer {
    // The order numbers matter. `InfinityEstates::Initialize` reads the levels that
    // `InfinityEstatesSaves::Load` fills in, and adds rows to `LevelEstates`, so it has to follow
    // both: -100010 for its saves, -100000 for the estates and their saves, -99990 for itself.
    void Install(Container& container) override {
        container.Bind<LevelEstates>().WithOrder(-100000);
        container.BindInstance(*_table);
        container.Bind<AfterConstructionRewarder>();
        if (_alwaysBoughtEstates) container.BindInstance(*_alwaysBoughtEstates);
        if (_infinityCraft) {
            container.Bind<InfinityEstates>().WithOrder(-99990);
            container.Bind<InfinityEstatesSaves>();
            BindSavesExecutionOrder<InfinityEstatesSaves>(container, -100010);
        }
        container.Bind<LevelEstatesSaves>();
        BindSavesExecutionOrder<LevelEstatesSaves>(container, -100000);
    }

    EstatesTable* _table = nullptr;
    Ref<AlwaysBoughtEstates> _alwaysBoughtEstates;
    bool _infinityCraft = false;

    DESCRIBE(EstatesInstaller, (Installer), _table, _alwaysBoughtEstates, _infinityCraft);
};

REGISTER(AlwaysBoughtEstates);
REGISTER(EstatesInstaller);

} // namespace
} // namespace greenhold
