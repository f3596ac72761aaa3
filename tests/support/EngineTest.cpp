/*
 * Starts an engine for each test, collects what it logs and fails the test if an error is left at
 * the end. The log's subscriber writes to the fixture's members, so the destructor resets the
 * engine in its body, while they still exist.
 */
#include "support/EngineTest.h"

namespace greenhold {

EngineTest::EngineTest() {
    _engine.emplace(EngineSettings{.ContentFolder = Content::DefaultFolder()});
    Global<Log>().Written.Subscribe(&Global<World>().PersistentScene(),
                                    [this](LogLevel level, const std::string& text) {
                                        Logged.push_back(text);
                                        if (level == LogLevel::Error) _errors.push_back(text);
                                    });
}

EngineTest::~EngineTest() {
    Own.EndScope();
    _engine.reset();
    // Checked last, so that errors logged during the shutdown count too.
    EXPECT_THAT(_errors, testing::IsEmpty());
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Step(FrameSeconds);
}

void EngineTest::Stall(float seconds) {
    _engine->Step(seconds);
}

Object& EngineTest::Spawn(const std::string& yaml, Object* parent) {
    // The counter gives each call a path of its own: templates/Spawned1, then templates/Spawned2.
    const std::string path = fmt::format("templates/Spawned{}", ++_spawned);
    Global<Content>().AddText(path, yaml);
    return Instantiate(Content::Load<Template>(path), parent);
}

} // namespace greenhold
