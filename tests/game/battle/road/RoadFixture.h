/*
 * Sets up a small battle for the road tests: a scene with its services, a level to read settings
 * from, and a squad to act on. The constructor registers content as text, loads the scene, binds
 * the events and runs the context, and then builds the progression and the heroes' factory on top
 * of that. Tests change the level through Level, fill the squad with AddUnit and report contacts
 * with Touch.
 */
#pragma once

#include <optional>

#include "engine/di/Context.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Health.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/utility/ObjectPool.h"
#include "support/EngineTest.h"

namespace greenhold::battle {

// A battle scene with its shared events, one level of power 1000 and a squad, and the road's items from content.
class RoadFixture : public EngineTest {
protected:
    RoadFixture() {
        auto& content = Global<Content>();
        // The context does not run by itself, which leaves time to bind the services below before
        // Run is called.
        content.AddText("scenes/RoadTest", "children: {Context: {Context: {autoRun: false}}}");
        content.AddText("balance/test/road-level", "type: BattleLevelInfo\nbattlePower: 1000\nrunDirection: InPlace");
        content.AddText("balance/test/road-levels",
                        "type: BattleLevelsGroups\nlocations: [{items: [balance/test/road-level]}]");
        content.AddText("templates/test/squad", "HeroesSquad: {}");
        content.AddText("templates/test/unit",
                        "layer: Player\nHero: {}\nHealth: {}\nRigidbody: {isKinematic: true}\n"
                        "CapsuleCollider: {radius: 0.4, height: 1.7, centre: [0, 0.85, 0]}");
        content.AddText("balance/test/squad",
                        "type: SquadAssets\nsquad: templates/test/squad\n"
                        "defaultUnit: templates/test/unit\ndefaultGreenUnit: templates/test/unit");
        Loaded = Global<World>().LoadSceneNow("RoadTest");
        auto& services = Loaded->GetContext()->GetContainer();
        services.BindInstance(Heroes);
        services.BindInstance(Barrels);
        services.BindInstance(Gates);
        services.BindInstance(RunDirection);
        services.Bind<ObjectPool>();
        Loaded->GetContext()->Run();
        // The factory takes a pointer to the progression, so the progression has to be in place
        // first.
        Progression.emplace(Content::Load<BattleLevelsGroups>("balance/test/road-levels"), Saves, Scenes);
        Factory.emplace(Content::Load<SquadAssets>("balance/battle/heroes/squad"), Heroes, nullptr, nullptr,
                        &*Progression, nullptr, nullptr);
        Factory->Initialize();
        Factory->CreateSquad();
    }
    // The body of a destructor runs before the members go, so the scene is unloaded while the
    // bound events and the factory still exist.
    ~RoadFixture() override { Global<World>().UnloadAllNow(); }

    // Handed out for writing, so a test can change the run direction or speeds. The cast throws if
    // the current level is of another type.
    BattleLevelInfo& Level() { return dynamic_cast<BattleLevelInfo&>(Progression->CurrentLevel()); }
    HeroesSquad& Squad() { return *Factory->Squad(); }

    // A unit of the squad, standing at that place among its units.
    Hero& AddUnit(HeroName name, float health, Vec3 at = Vec3(0)) {
        Hero& hero = *Factory->CreateDefaultUnit();
        hero.Name = name;
        hero.GetHealth().SetValue(health);
        hero.Owner().SetLocalPosition(at);
        return hero;
    }

    // Calls the listener directly, so a contact happens at this very moment and can be repeated at
    // will. The other object needs a collider.
    static void Touch(ContactListener& listener, Object& other) { listener.OnTriggerEnter(other.Require<Collider>()); }

    HeroesEvents Heroes;
    BarrelEvents Barrels;
    GatesEvents Gates;
    SquadRunDirectionState RunDirection;
    Ref<Scene> Loaded;
    // Declared before Scenes, which is built from it. Members are built in the order they are
    // declared.
    FileSaveLoad Saves{nullptr};
    ScenesSwitcher Scenes{Saves};
    // Optional because it and the factory need content and a scene that exist only once the
    // constructor's body has run.
    std::optional<BattleLevelsProgression> Progression;
    std::optional<HeroesFactory> Factory;
};

} // namespace greenhold::battle
