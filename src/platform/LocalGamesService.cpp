/*
 * Keeps each saved game as one small file in a directory, for an account given at construction.
 * Signing in only checks that the account can name such a file. Opening and reading share one
 * reader that splits the played time from the data, and committing writes the two together. A
 * storage error in any of the three is logged and comes back as an empty optional or false.
 */
#include "platform/LocalGamesService.h"

#include <cctype>
#include <charconv>

#include "engine/base/Global.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace greenhold {

LocalGamesService::LocalGamesService(std::filesystem::path directory, std::string account)
    : _directory(std::move(directory)), _account(std::move(account)) {}

Task<bool> LocalGamesService::SignIn() {
    _authenticated = CanHoldAccount(_account);
    if (!_account.empty() && !_authenticated)
        Log::Error("[LocalCloud] '{}' is too long to name a slot; playing without an account", _account);
    co_return _authenticated;
}

bool LocalGamesService::CanHoldAccount(std::string_view account) {
    // The longest name that a file system commonly allows, with the slot's prefix and extension.
    constexpr std::size_t LongestFileName = 255;
    // The prefix and the extension take 10 of the 255, which leaves 245 plain letters. An escaped
    // byte takes three, so an account made only of such bytes may have 81 of them.
    return !account.empty() && FileNameOf(fmt::format("{}{}", SlotPrefix, account)).size() <= LongestFileName;
}

Task<std::optional<SavedGame>> LocalGamesService::Open(std::string name) {
    const std::optional<Slot> slot = ReadSlot(name);
    if (!slot) co_return std::nullopt;
    co_return SavedGame{name, slot->PlayedTime};
}

Task<std::optional<std::string>> LocalGamesService::ReadBinaryData(SavedGame game) {
    const std::optional<Slot> slot = ReadSlot(game.Name);
    if (!slot) co_return std::nullopt;
    co_return slot->Data;
}

// The played time is the file's first line, so that it and the data are replaced in one step.
Task<bool> LocalGamesService::CommitUpdate(SavedGame game, std::string data) {
    try {
        Global<FileSystem>().Replace(PathOf(game.Name), fmt::format("{}\n{}", game.PlayedTime.count(), data));
        co_return true;
    } catch (const StorageError& error) {
        Log::Warning("[LocalCloud] {}", error.what());
        co_return false;
    }
}

std::optional<LocalGamesService::Slot> LocalGamesService::ReadSlot(const std::string& name) const {
    try {
        const std::optional<std::string> bytes = Global<FileSystem>().Read(PathOf(name), MaxSlotBytes);
        // No bytes is not a failure: the slot then has zero played time and empty data, and `Open`
        // succeeds with it. Only a `StorageError` gives nullopt.
        if (!bytes) return Slot{};
        std::int64_t milliseconds = 0;
        const auto [end, error] = std::from_chars(bytes->data(), bytes->data() + bytes->size(), milliseconds);
        // The number must end at the line break that `CommitUpdate` wrote. In "61000\nPK" `end`
        // stands at index 5, so the data starts at 6. Reading `*end` past the last digit is
        // allowed, as a string ends in a null character.
        if (error != std::errc() || *end != '\n') throw StorageError("{} is damaged", PathOf(name).string());
        return Slot{std::chrono::milliseconds(milliseconds), bytes->substr(end + 1 - bytes->data())};
    } catch (const StorageError& error) {
        Log::Warning("[LocalCloud] {}", error.what());
        return std::nullopt;
    }
}

// A slot is named after an account, which may be any text: escaping keeps it inside the directory and distinct.
std::string LocalGamesService::FileNameOf(std::string_view name) {
    std::string file;
    for (const unsigned char letter : name) {
        // The percent sign is not plain either, so that an escape cannot be imitated: "a/b"
        // becomes "a%2Fb.slot", but "a%2Fb" becomes "a%252Fb.slot".
        const bool plain = letter < 128 && (std::isalnum(letter) || letter == '_' || letter == '-');
        file += plain ? std::string(1, static_cast<char>(letter)) : fmt::format("%{:02X}", letter);
    }
    return file + ".slot";
}

std::filesystem::path LocalGamesService::PathOf(const std::string& name) const {
    return _directory / FileNameOf(name);
}

} // namespace greenhold
