/*
 * Shows one random line in a bubble overhead, ignoring further taps until a timer takes it away.
 */
#include "game/settlement/actors/CommentaryReaction.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"

namespace greenhold::settlement {

REGISTER(CommentaryReaction);

void CommentaryReaction::Execute(Vec3) {
    if (_chatBubble || _keys.empty()) return;
    _chatBubble = _bubbles->Get(Owner(), ChatBubbleType::OverHead);
    _chatBubble->SetText(Owner(), Localize(Random::Pick(_keys)), false, false, 0);
    After(this, 3, [this] { Hide(); });
}

void CommentaryReaction::Hide() {
    // Emptied before the release, so that a second Hide, from the timer or OnDestroy, does
    // nothing.
    if (const auto bubble = std::exchange(_chatBubble, {}); bubble && _bubbles) _bubbles->Release(Owner(), bubble);
}

} // namespace greenhold::settlement
