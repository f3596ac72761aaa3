#include "game/presentation/widgets/ChatBubbles.h"

#include <ranges>

#include "engine/tween/Tween.h"
#include "game/core/utility/TemplatePool.h"

namespace greenhold {
namespace {

constexpr float FadeSeconds = 0.3f;
// The windows are among the main canvas's children before this one.
constexpr int OverWindowsIndex = 6;

} // namespace

REGISTER(BubbleBone);
REGISTER(ChatBubble);
REGISTER(ChatBubblesFactory);

void ChatBubble::Validate() const {
    if (!_label || !_toWorldAttacher || !_pointerLeft || !_pointerRight)
        throw Error("A bubble needs a label, a toWorldAttacher, a pointerLeft and a pointerRight");
}

void ChatBubble::SetText(Object& speaker, std::string text, bool forced, bool toRight, float heightOffset) {
    _puppet = speaker;
    _forced = forced;
    _toRight = toRight;
    _label->SetText(std::move(text));
    const BubbleBone* bone = speaker.GetInChildren<BubbleBone>();
    _toWorldAttacher->AttachedTransform = bone ? bone->Owner() : speaker;
    _toWorldAttacher->Offset = Axis::Up * heightOffset;
    // A pooled bubble may still have the pivot of a forced line.
    Rect::Of(Owner()).SetPivot({forced ? _offset : 0.5f, 0});
    UpdatePosition();
}

void ChatBubble::UpdatePosition() {
    if (!_camera) _camera = Camera::Main();
    if (!_camera || !_puppet) return;
    if (_forced) return ShowTail(_toRight);
    const Vec3 toCamera = Normalized(_camera->Owner().Position() - _puppet->Position());
    ShowTail(SignedAngle(_puppet->Forward(), toCamera, Axis::Up) > 0);
    _toWorldAttacher->ForceUpdate(*_camera);
}

void ChatBubble::ShowTail(bool left) {
    _pointerLeft->SetActive(left);
    _pointerRight->SetActive(!left);
}

void SoundFeedback::Validate() const {
    if (Clips.empty()) throw Error("A talk sound needs a clip");
    // Texts are searched byte by byte.
    if (std::ranges::any_of(Symbols, [](unsigned char symbol) { return symbol > 127; }))
        throw Error("The symbols of a talk sound must be ASCII");
}

void ChatBubblesFactory::Validate() const {
    if (!_audioSourceTemplate) throw Error("'audioSourceTemplate' is missing");
}

void ChatBubblesFactory::OnCreate() {
    _defaultSiblingIndex = Owner().SiblingIndex();
    for (const TemplateOf<ChatBubble>& bubble : _bubbles)
        _pool[bubble.Prototype().Type] = MakeTemplatePool(bubble, Owner());
}

void ChatBubblesFactory::Initialize() {
    _audioSource = Instantiate(_audioSourceTemplate, &_audioListener->Owner());
}

ChatBubble& ChatBubblesFactory::Get(Object& speaker, ChatBubbleType type) {
    if (const Ref<ChatBubble>* earlier = _activeBubbles.Find(speaker)) Release(*earlier);
    ChatBubble& bubble = Get(type);
    _activeBubbles[speaker] = bubble;
    return bubble;
}

ChatBubble& ChatBubblesFactory::Get(ChatBubbleType type) {
    return *_taken.emplace_back(_pool.At(type)->Take());
}

void ChatBubblesFactory::Release(Ref<Object> speaker, Ref<ChatBubble> bubble) {
    if (const Ref<ChatBubble>* active = _activeBubbles.Find(speaker); active && *active == bubble) Release(bubble);
}

void ChatBubblesFactory::Release(Ref<ChatBubble> bubble) {
    _activeBubbles.RemoveIf([&](const auto& entry) { return entry.second == bubble; });
    if (std::erase(_taken, bubble) == 0 || !bubble) return;
    _pool.At(bubble->Type)->Return(bubble);
    if (!_audioSource || !_audioSource->IsPlaying()) return;
    Tween::KillAll(_audioSource);
    Tween::To(this, _audioSource, &AudioSource::Volume, 0.f, FadeSeconds).Unscaled();
}

void ChatBubblesFactory::PlaySoundFor(std::string_view text) {
    if (!_audioSource) return;
    const bool isPlaying = _audioSource->IsPlaying();
    if (isPlaying && _audioSource->Volume >= 1) return;
    Tween::KillAll(_audioSource);

    const auto lastFirst = _sounds | std::views::reverse;
    const auto feedback = std::ranges::find_if(
        lastFirst, [text](const SoundFeedback& each) { return text.find_first_of(each.Symbols) != text.npos; });
    if (feedback == lastFirst.end() || (isPlaying && &*feedback == _lastPlayingFeedback)) return;

    _audioSource->Stop();
    _audioSource->Volume = 1;
    _audioSource->PlayOneShot(feedback->Clips[feedback->CurrentIndex]);
    feedback->CurrentIndex = (feedback->CurrentIndex + 1) % feedback->Clips.size();
    _lastPlayingFeedback = &*feedback;
}

void ChatBubblesFactory::SetOverUIMode(bool over) {
    Owner().SetSiblingIndex(over ? OverWindowsIndex : _defaultSiblingIndex);
}

} // namespace greenhold
