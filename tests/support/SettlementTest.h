#pragma once

#include <functional>

#include "engine/di/Context.h"
#include "support/EngineTest.h"

namespace greenhold {

// Settlement scenes that hold only the core's services and what the test binds. Saves stay in memory from one scene to
// the next, so `Leave` and `Enter` stand for a restart.
class SettlementTest : public EngineTest {
protected:
    SettlementTest();
    ~SettlementTest() override;

    // Runs the project context first, if nothing else has.
    void Enter(const std::string& scene = "Main");
    void Leave();
    // The whole run's state, and a place for what a test binds for the run. It may be bound into until it runs.
    Context& Project() const { return *_project; }

    // A service of the active scene, or of the run while that scene has no context.
    template <class T>
    T& Get() {
        Context* scene = Global<World>().ActiveScene().GetContext();
        return (scene ? *scene : *_project).GetContainer().Resolve<T>();
    }

    // Called for each scene, before the core's installers.
    std::function<void(Container&)> Install = [](Container&) {};

private:
    Ref<Context> _project;
};

} // namespace greenhold
