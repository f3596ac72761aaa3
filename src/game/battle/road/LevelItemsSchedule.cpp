#include "game/battle/road/LevelItemsSchedule.h"

namespace greenhold::battle {

void LevelItemsSchedule::Advance(float distance, const std::function<void(const LevelItem&, float offset)>& spawn) {
    _covered += distance;
    // Strictly in list order: an item listed late waits for those before it, however near it stands.
    while (_next < _items.size() && _items[_next]->Position.z <= _covered) spawn(*_items[_next++], Horizon - _covered);
}

} // namespace greenhold::battle
