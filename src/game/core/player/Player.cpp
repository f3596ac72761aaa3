/*
 * Keeps the player's level and experience, loads them on construction and writes both back on each
 * change. Added experience is measured against the settings' table, and listeners hear of a change
 * before the last save of it.
 */
#include "game/core/player/Player.h"

#include "game/core/saves/ISaveLoad.h"

namespace greenhold {
namespace {

constexpr std::string_view PlayerSaveKey = "player";
constexpr int ExpBeyondTheTable = 1000;

struct PlayerSaveData {
    int Level = 1;
    int Exp = 0;

    DESCRIBE(PlayerSaveData, (), Level, Exp);
};

} // namespace

REGISTER(PlayerSettings);

int PlayerSettings::GetExpLevel(int index) const {
    // Index 0 leads from level 1 to 2; an index outside the table costs 1000.
    return index >= 0 && index < std::ssize(_expLevels) ? _expLevels[index] : ExpBeyondTheTable;
}

Player::Player(ISaveLoad& saveLoad, const PlayerSettings& settings) : _saveLoad(saveLoad), _settings(settings) {
    const auto saved = _saveLoad.Load(PlayerSaveKey, PlayerSaveData(), SaveGroup::Default);
    _level = std::max(saved.Level, 1);
    _experience = saved.Exp;
}

void Player::AddExperience(int exp) {
    _experience = SaturateToInt(std::int64_t{_experience} + exp);
    // With a threshold of 100, 90 + 130 leaves level 2 and 120 experience, whatever the next
    // threshold is.
    if (const int threshold = _settings.GetExpLevel(_level - 1); _experience >= threshold)
        LevelUp(_experience - threshold);
    OnExpirience.Raise(true, exp);
    OnSave();
}

void Player::LevelUp(int remainingExp) {
    _experience = remainingExp;
    SetLevel(SaturateToInt(std::int64_t{_level} + 1));
}

void Player::SetLevel(int level) {
    _level = level;
    OnLevel.Raise();
    OnSave();
}

void Player::SetExperience(int experience) {
    _experience = experience;
    OnExpirience.Raise(false, 0);
    OnSave();
}

FormulaVariables Player::AddVariables() {
    // Reads the level when evaluated, so the variable must not outlive this player.
    return {{"player_level", [this] { return static_cast<float>(_level); }}};
}

void Player::OnSave() {
    _saveLoad.Save(PlayerSaveKey, PlayerSaveData{_level, _experience}, SaveGroup::Default);
}

} // namespace greenhold
