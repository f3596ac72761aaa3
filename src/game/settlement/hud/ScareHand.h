#pragma once

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"

namespace greenhold {
class ToWorldAttacher;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class TutorialUI;

// The one hand that points out a scared worker, apart from the tutorials' own. It goes at a touch, when a window opens,
// or when its target has been seen and leaves the view. Owned by the settlement's context.
class ScareHand : public Service {
public:
    ScareHand(TutorialUI& tutorialUI, WindowsManager& windowsManager);

    void PointAt(Object& target, const TemplateOf<ToWorldAttacher>& handTemplate, float height);

private:
    Task<> RemoveWhenSeen(Ref<Object> target, Scope* pointing);
    void Remove();

    TutorialUI& _tutorialUI;
    Ref<ToWorldAttacher> _hand;
    Scope _pointing{this};
};

} // namespace greenhold::settlement
