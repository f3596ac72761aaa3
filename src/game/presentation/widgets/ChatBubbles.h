#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/WorldCanvas.h"

namespace greenhold {

class WindowsManager;

enum class ChatBubbleType { OverHead, Mouth };
DESCRIBE_ENUM(ChatBubbleType, OverHead, Mouth)

// Marks where a speaker's bubbles hang.
class BubbleBone : public Component {
    DESCRIBE(BubbleBone, (Component));
};

// A line of speech that stays beside its speaker, with its tail on the speaker's side. Owned by the factory.
class ChatBubble : public Component {
public:
    // With `forced` the tail keeps to one side, whichever way the speaker turns.
    void SetText(Object& speaker, std::string text, bool forced, bool toRight, float heightOffset);
    void UpdatePosition();
    void Validate() const;

    ChatBubbleType Type = ChatBubbleType::OverHead;

private:
    friend class ChatBubblesFactory;

    void OnUpdate() override { UpdatePosition(); }
    void ShowTail(bool left);
    // Fades the bubble out while it would go where it cannot be read, and back in after.
    void SetCovered(bool covered);
    // Eases the bubble towards `shift` from where its speaker puts it.
    void Shift(Vec2 shift, float seconds);

    // On the canvas, from where the speaker puts it.
    Vec2 _shift{0};
    Ref<Text> _label;
    Ref<ToWorldAttacher> _toWorldAttacher;
    Ref<Object> _pointerLeft;
    Ref<Object> _pointerRight;
    // The pivot's x while the side is forced.
    float _offset = 0.5f;

    Ref<Object> _puppet;
    bool _forced = false;
    bool _toRight = false;
    // Set by the layer while it keeps the bubble lower than its speaker.
    bool _isBelowSpeaker = false;
    bool _isCovered = false;
    Ref<Camera> _camera;

    DESCRIBE(ChatBubble, (Component), Type, _label, _toWorldAttacher, _pointerLeft, _pointerRight, _offset);
};

// The mumble for lines that contain any of its symbols. Its clips take turns.
struct SoundFeedback {
    std::string Symbols;
    std::vector<const AudioClip*> Clips;
    std::size_t CurrentIndex = 0;

    void Validate() const;
    DESCRIBE(SoundFeedback, (), Symbols, Clips);
};

// A stretch along the top of the screen that the interface's counters take, which bubbles under the interface keep
// below. In units of the canvas: `From` and `To` from its left edge, `Depth` from its top edge.
struct BubblesKeepOut {
    float From = 0;
    float To = 0;
    float Depth = 0;

    void Validate() const;
    DESCRIBE(BubblesKeepOut, (), From, To, Depth);
};

// The layer of the main canvas that holds all speech bubbles, at most one for each speaker. It keeps them inside the
// screen and off one another: a bubble that would cover another one nearer the foot of the screen rises above it. Under
// the interface, a bubble that would go behind its counters at the top comes down below them instead, so that it reads,
// and one that a button of the interface would hide fades out until it is clear. While a popup shows, no bubble does,
// even one lifted over the windows.
class ChatBubblesFactory : public Component, public IInitializable {
public:
    void Inject(AudioListener& audioListener, WindowsManager* windows) {
        _audioListener = &audioListener;
        _windows = windows;
    }
    void Initialize() override;
    void Validate() const;

    // Replaces the speaker's present bubble.
    ChatBubble& Get(Object& speaker, ChatBubbleType type);
    ChatBubble& Get(ChatBubbleType type);
    bool HasActive(Ref<Object> speaker) const { return _activeBubbles.Contains(speaker); }
    // Whether an idle line may start: a crowd talks a few at a time.
    bool HasRoomForChatter() const;
    // Does nothing unless that bubble is still the speaker's.
    void Release(Ref<Object> speaker, Ref<ChatBubble> bubble);
    void Release(Ref<ChatBubble> bubble);

    // Never cuts off a line that is playing at full volume.
    void PlaySoundFor(std::string_view text);
    // Lifts the bubbles over the windows.
    void SetOverUIMode(bool over);

private:
    void OnCreate() override;
    void OnLateUpdate() override { KeepApart(); }
    void KeepApart();
    // Whether a button of the interface lies over any part of each bubble.
    const std::vector<bool>& UnderButtons(std::span<ChatBubble* const> bubbles);

    std::vector<TemplateOf<ChatBubble>> _bubbles;
    TemplateOf<AudioSource> _audioSourceTemplate;
    // Of those that match, the last is used.
    std::vector<SoundFeedback> _sounds;
    std::vector<BubblesKeepOut> _keepOut;
    // Idle lines at once, at most.
    int _chatterLimit = 2;

    OrderedMap<ChatBubbleType, std::optional<CallbackPool<Ref<ChatBubble>>>> _pool;
    std::vector<Ref<ChatBubble>> _taken;
    OrderedMap<Ref<Object>, Ref<ChatBubble>> _activeBubbles;
    int _defaultSiblingIndex = 0;
    bool _isOverUI = false;
    AudioListener* _audioListener = nullptr;
    WindowsManager* _windows = nullptr;
    Ref<AudioSource> _audioSource;
    const SoundFeedback* _lastPlayingFeedback = nullptr;
    // Kept from frame to frame for `UnderButtons`.
    std::vector<Vec2> _probes;
    std::vector<std::vector<PointerHit>> _probeHits;
    std::vector<bool> _underButtons;

    DESCRIBE(ChatBubblesFactory, (Component), _bubbles, _audioSourceTemplate, _sounds, _keepOut, _chatterLimit);
};

} // namespace greenhold
