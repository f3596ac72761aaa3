#pragma once

#include <vector>

#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace greenhold {

// Lets the game choose the detail of the models at and below its object, in place of their size on screen.
class LodGroup : public Component {
public:
    // Level 0 is the finest; a negative one hands the choice back.
    void ForceLod(int level);
    int LodCount() const { return static_cast<int>(_levels.size()); }

private:
    std::vector<Detail> _levels{Detail::Normal, Detail::Coarse};

    DESCRIBE(LodGroup, (Component), _levels);
};

} // namespace greenhold
