#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace greenhold {

// A running engine with the game's content folder and no scene. An error that is logged and not taken fails the test.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.f / 60;

    EngineTest();
    ~EngineTest() override;

    void Step(int frames = 1);
    void Play(float seconds) { Step(RoundToInt(seconds / FrameSeconds)); }
    // One frame that took that long, as after a stall of the machine.
    void Stall(float seconds);
    // Instantiates a template written in the test.
    Object& Spawn(const std::string& yaml, Object* parent = nullptr);
    std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }

    // Every line logged so far.
    std::vector<std::string> Logged;
    // The scope for the test's own subscriptions, tasks and tweens.
    Scope Own;

private:
    std::vector<std::string> _errors;
    std::optional<Engine> _engine;
    int _spawned = 0;
};

} // namespace greenhold
