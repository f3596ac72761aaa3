#pragma once

#include <string_view>

#include "engine/di/Context.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

// Whether the free additional card of a first chest has been shown for good. Read as every scene starts, so that a
// damaged mark is found and restored as early as any other save. Owned by the scene's context.
class AdditionalCardTutorialMark : public Service {
public:
    static constexpr std::string_view SaveKey = "AdditionalCardTutorial";

    explicit AdditionalCardTutorialMark(ISaveLoad& saves)
        : _saves(saves), _isDone(saves.Load(SaveKey, false, SaveGroup::Tutorials)) {}

    bool IsDone() const { return _isDone; }
    void Complete() {
        _isDone = true;
        _saves.Save(SaveKey, true, SaveGroup::Tutorials);
    }

private:
    ISaveLoad& _saves;
    bool _isDone;
};

} // namespace greenhold
