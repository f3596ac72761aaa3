/*
 * Gives its object a destructible of 1000 health and height 1 on creation, for other code to fetch
 * through the provider interface.
 */
#include "game/settlement/construction/CentralBuilding.h"

namespace greenhold::settlement {
namespace {

constexpr float CentralHealth = 1000;
constexpr float CentralHeight = 1;

} // namespace

void CentralBuilding::OnCreate() {
    _destructible = std::make_unique<Destructible>(Owner(), nullptr, CentralHealth, CentralHeight);
}

REGISTER(CentralBuilding);

} // namespace greenhold::settlement
