#pragma once

#include <vector>

#include "engine/di/Context.h"

namespace greenhold {

struct EstatesTable;

namespace battle {

// Makes the estates of the current location, with what the player owns of them, known in a battle, so that the
// squad's power counts the settlement's buildings.
class BattleEstatesInstaller : public Installer {
public:
    // One table per location, in location order; a location past the last uses the last.
    static const EstatesTable& TableOf(const std::vector<EstatesTable*>& tables, int completedLocations);

    void Install(Container& container) override;
    void Validate() const;

private:
    std::vector<EstatesTable*> _tables;

    DESCRIBE(BattleEstatesInstaller, (Installer), _tables);
};

} // namespace battle
} // namespace greenhold
