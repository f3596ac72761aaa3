#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace greenhold {

// A saved-game slot that has been opened.
struct SavedGame {
    std::string Name;
    std::chrono::milliseconds PlayedTime{};
};

// The outside service that signs the player in and keeps saved games. Nothing, or false, is a request that failed.
class IGamesService {
public:
    virtual ~IGamesService() = default;

    virtual Task<bool> SignIn() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;

    // A slot that was never committed opens empty.
    virtual Task<std::optional<SavedGame>> Open(std::string name) = 0;
    virtual Task<std::optional<std::string>> ReadBinaryData(SavedGame game) = 0;
    virtual Task<bool> CommitUpdate(SavedGame game, std::string data) = 0;
};

} // namespace greenhold
