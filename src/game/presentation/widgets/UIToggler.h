#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace greenhold {

// Shows or hides a set of objects together, as a cutscene does with the interface.
class UIToggler : public Component {
public:
    void Toggle(bool shown);

private:
    std::vector<Ref<Object>> _list;

    DESCRIBE(UIToggler, (Component), _list);
};

} // namespace greenhold
