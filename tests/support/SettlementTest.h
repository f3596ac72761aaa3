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

    void Enter(const std::string& scene = "Main");
    void Leave();

    template <class T>
    T& Get() {
        return Global<World>().ActiveScene().GetContext()->GetContainer().Resolve<T>();
    }

    // Called for each scene, before the core's installers.
    std::function<void(Container&)> Install = [](Container&) {};
};

} // namespace greenhold
