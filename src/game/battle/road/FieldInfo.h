#pragma once

#include "engine/async/Task.h"
#include "engine/ui/Text.h"

namespace greenhold {
class Renderer;
}

namespace greenhold::battle {

// The size of the playing field, read from the bounds of its zone's model. On the battle scene.
class FieldInfo : public Component {
public:
    // The field's full width along x.
    float Width() const;
    // The field's full length along z.
    float Distance() const;

private:
    Ref<Renderer> _zone;

    DESCRIBE(FieldInfo, (Component), _zone);
};

// Counts the whole seconds of a run on screen from its activation until its object goes off. A new run starts it
// again from 0.
class PlaytimeTimer : public Component {
public:
    void Activate() {
        _counting.CancelWork();
        Count().Within(WhileActive()).Within(&_counting);
    }

private:
    Task<> Count();

    Ref<Text> _text;
    Scope _counting{this};

    DESCRIBE(PlaytimeTimer, (Component), _text);
};

} // namespace greenhold::battle
