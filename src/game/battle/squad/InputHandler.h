#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// The finger's sideways movement, which steers the squad.
class InputHandler : public Component {
public:
    void Activate() { _active = true; }
    void Deactivate() { _active = false; }

private:
    bool _active = false;

    DESCRIBE(InputHandler, (Component));
};

} // namespace greenhold::battle
