#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class Feedbacks;

// Where all buttons report their clicks, whichever scene they are in.
struct ButtonEvents : Asset {
    void CallClicked(bool isHardClick) const { Clicked.Raise(isHardClick); }

    Event<bool> Clicked;

    DESCRIBE(ButtonEvents, (Asset));
};

// Lets every click of a button be heard and felt. Owned by a scene's context.
class ButtonFeedback : public Service, public IInitializable {
public:
    ButtonFeedback(ButtonEvents& events, Feedbacks& feedbacks) : _events(events), _feedbacks(feedbacks) {}

    void Initialize() override { _events.Clicked.Subscribe(this, &ButtonFeedback::HandleClick); }

private:
    void HandleClick(bool isHardClick);

    ButtonEvents& _events;
    Feedbacks& _feedbacks;
};

} // namespace greenhold
