#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/core/saves/IGamesService.h"

namespace greenhold {

// A games service on this machine: one file for each slot, holding its played time and its data. It answers inside
// the call, so that the commit of a closing game is not lost. Owned by the application.
class LocalGamesService : public Scope, public IGamesService {
public:
    // Without an account, signing in fails.
    LocalGamesService(std::filesystem::path directory, std::string account);

    // The prefix of the slots that the game opens, one per account.
    static constexpr std::string_view SlotPrefix = "main_";
    // A slot holds one game's zipped save files: more than that is no slot.
    static constexpr std::size_t MaxSlotBytes = std::size_t{16} << 20;

    // Whether an account can name a slot here; signing in with one that cannot fails.
    static bool CanHoldAccount(std::string_view account);

    Task<bool> SignIn() override;
    bool IsAuthenticated() const override { return _authenticated; }
    std::string UserId() const override { return _account; }

    Task<std::optional<SavedGame>> Open(std::string name) override;
    Task<std::optional<std::string>> ReadBinaryData(SavedGame game) override;
    Task<bool> CommitUpdate(SavedGame game, std::string data) override;

private:
    struct Slot {
        std::chrono::milliseconds PlayedTime{};
        std::string Data;
    };

    std::optional<Slot> ReadSlot(const std::string& name) const;
    static std::string FileNameOf(std::string_view name);
    std::filesystem::path PathOf(const std::string& name) const;

    std::filesystem::path _directory;
    std::string _account;
    bool _authenticated = false;
};

} // namespace greenhold
