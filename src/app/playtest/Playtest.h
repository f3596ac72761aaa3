#pragma once

#include <optional>
#include <string>

#include "app/playtest/HeadlessGame.h"
#include "app/playtest/Script.h"
#include "engine/base/Random.h"
#include "platform/SavesService.h"

namespace greenhold::script {

// Plays scripts on a headless game, which it owns and launches at the first line that needs it.
class Playtest {
public:
    explicit Playtest(const PlaytestOptions& options) : _game(options), _whims(options.Seed) {}

    // Throws `Error`, as "file:line: what", at the first line that fails.
    void Play(const Script& script);
    // Closes the game as its window's close button would. Throws if that logs an error.
    void Finish();

    // Launched, if no line has done so yet.
    HeadlessGame& Game();
    // Called at each launch of the game, once it is made and before it starts.
    void WhenLaunched(std::function<void()> launched) { _game.Launched = std::move(launched); }

private:
    // Nothing when the condition holds, and otherwise what is the case instead.
    using Objection = std::optional<std::string>;

    void Do(const Wait& wait);
    void Do(const Until& until);
    void Do(const Expect& expect);
    void Do(const TapTarget& tap);
    void Do(const TapPoint& tap);
    void Do(const Drag& drag);
    void Do(const Pinch& pinch);
    void Do(const Cheat& cheat);
    void Do(const MoveClock& move);
    void Do(const Background&);
    void Do(const Restart& restart);
    void Do(const Monkey& monkey);
    void Do(const Allow& allow);
    void Do(const Shot& shot);
    void Do(const Dump&);
    void Do(const Measure&);
    void Do(const SkipIntro&);
    void Do(const StartFrom&);
    void Do(const DamageSave& damage);
    void Do(const Memory&);
    void Do(const PressKey& key);
    void Do(const DeveloperMode&);
    void Do(const SavesServiceLine& line);

    Objection Test(const Condition& condition);
    Objection Test(const InScene& scene);
    Objection Test(const Visibility& visibility);
    Objection Test(const HasText& text);
    Objection Test(const Logged& logged);
    Objection Test(const Saved& saved);

    // Throws when the game has quit.
    HeadlessGame& Running();

    HeadlessGame _game;
    std::unique_ptr<SavesService> _savesService;
    bool _launched = false;
    std::string _lastPlace;
    // The monkey's own numbers, so that it does not disturb the game's.
    RandomStream _whims;
};

} // namespace greenhold::script
