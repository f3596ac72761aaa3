#pragma once

#include <functional>

#include "game/battle/road/BattleLevelInfo.h"

namespace greenhold::battle {

// Hands out a level's items in road order as the run brings each within the horizon ahead of the squad.
class LevelItemsSchedule {
public:
    static constexpr float Horizon = 68;

    explicit LevelItemsSchedule(const BattleLevelInfo& level) : _items(level.Items) {}

    // Everything already within the horizon. `spawn` gets each item and how far short of the horizon it stands.
    void Start(const std::function<void(const LevelItem&, float offset)>& spawn) { Advance(0, spawn); }
    // After the squad has run `distance` further.
    void Advance(float distance, const std::function<void(const LevelItem&, float offset)>& spawn);
    bool IsOver() const { return _next >= _items.size(); }

private:
    const std::vector<std::shared_ptr<LevelItem>>& _items;
    std::size_t _next = 0;
    float _covered = Horizon;
};

} // namespace greenhold::battle
