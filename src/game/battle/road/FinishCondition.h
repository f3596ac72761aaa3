#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// Something on the road that ends the run when the squad reaches it.
class FinishCondition : public Component {
    DESCRIBE(FinishCondition, (Component));
};

} // namespace greenhold::battle
