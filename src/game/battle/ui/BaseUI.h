#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace greenhold::battle {

// A view of the battle's interface that the UI factory hands out by its type.
class BaseUI : public Component {
    DESCRIBE(BaseUI, (Component));
};

// One of the battle's full-screen panels.
class Panel : public BaseUI {
public:
    virtual void Initialize() {}

private:
    DESCRIBE(Panel, (BaseUI));
};

// A block of a result screen with an entry of its own, which the screen's animation plays after its header.
class Animated : public Component {
public:
    virtual Tween Animate() = 0;

private:
    DESCRIBE(Animated, (Component));
};

} // namespace greenhold::battle
