#include "engine/di/Context.h"
#include "game/settlement/defence/fighters/FighterBehaviour.h"
#include "game/settlement/defence/fighters/FighterMovement.h"
#include "game/settlement/defence/fighters/FightersBehaviourHandler.h"

namespace greenhold::settlement {
namespace {

// The places of one raid way, as its children, each facing the way it is held; the way -1 serves them all.
class DefencePointsOfWay : public Component {
public:
    int Way = -1;

    DESCRIBE(DefencePointsOfWay, (Component), Way);
};

// Binds what the settlement's fighters share. The defence points are the installer's own children.
class FightersInstaller : public Installer {
public:
    void CheckContent() const override {
        const auto points = Points();
        if (std::ranges::none_of(points, [](const RaidDefencePoints& each) { return each.Way == -1; }))
            throw Error("it needs the defence points of the way -1, which every way shares");
        for (const RaidDefencePoints& each : points)
            if (each.Points.empty()) throw Error("the defence points of the way {} are none", each.Way);
    }

private:
    void Install(Container& container) override { container.Bind<FightersBehaviourHandler>(Points(), _settings); }

    std::vector<RaidDefencePoints> Points() const {
        std::vector<RaidDefencePoints> points;
        for (DefencePointsOfWay* way : Owner().GetAllInChildren<DefencePointsOfWay>(Inactive::Include)) {
            RaidDefencePoints& list = points.emplace_back(RaidDefencePoints{way->Way, {}});
            for (Object* child : way->Owner().Children()) list.Points.emplace_back(*child);
        }
        return points;
    }

    FightersBehaviourHandler::Settings _settings;

    DESCRIBE(FightersInstaller, (Installer), _settings);
};

// What a fighter's own context adds to a survivor's.
class FighterSurvivorInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(Owner().Require<SimpleNavAgent>());
        container.BindInstance(Owner().Require<FighterBehaviour>());
    }

    DESCRIBE(FighterSurvivorInstaller, (Installer));
};

REGISTER(DefencePointsOfWay);
REGISTER(FightersInstaller);
REGISTER(FighterSurvivorInstaller);

} // namespace
} // namespace greenhold::settlement
