#pragma once

#include <vector>

#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/widgets/ChatBubbles.h"

namespace greenhold::settlement {

// While it is enabled, its object answers a tap with one of its lines.
class CommentaryReaction : public TapInteractBehaviour {
public:
    void Inject(ChatBubblesFactory& bubbles) { _bubbles = bubbles; }
    void SetKeys(std::vector<TextKey> keys) { _keys = std::move(keys); }
    void Execute(Vec3 position) override;

private:
    void OnDestroy() override { Hide(); }
    void Hide();

    std::vector<TextKey> _keys;
    Ref<ChatBubblesFactory> _bubbles;
    Ref<ChatBubble> _chatBubble;

    DESCRIBE(CommentaryReaction, (TapInteractBehaviour), _keys);
};

} // namespace greenhold::settlement
