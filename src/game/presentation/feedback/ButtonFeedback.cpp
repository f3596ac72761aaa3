/*
 * Turns each reported button click into the hard or the ordinary click feedback of Feedbacks.
 */
#include "game/presentation/feedback/ButtonFeedback.h"

#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold {

REGISTER(ButtonEvents);

void ButtonFeedback::HandleClick(bool isHardClick) {
    _feedbacks.Play(isHardClick ? FeedbackType::HardClick : FeedbackType::Click);
}

} // namespace greenhold
