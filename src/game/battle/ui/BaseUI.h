#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// A view of the battle's interface that the UI factory hands out by its type.
class BaseUI : public Component {
    DESCRIBE(BaseUI, (Component));
};

} // namespace greenhold::battle
