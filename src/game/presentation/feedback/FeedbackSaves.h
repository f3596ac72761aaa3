#pragma once

#include "engine/base/Scope.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class Feedbacks;

// Keeps the player's switches for music, sound and haptics between runs. Owned by a scene's context.
class FeedbackSaves : public Service, public ISaveBehaviour {
public:
    FeedbackSaves(Feedbacks& feedbacks, ISaveLoad& saveLoad) : _feedbacks(feedbacks), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    Feedbacks& _feedbacks;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold
