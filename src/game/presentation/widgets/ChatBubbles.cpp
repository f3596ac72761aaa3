/*
 * Shows speech bubbles over their speakers, keeps them readable and plays talk sounds. The factory
 * takes bubbles from a pool per type, lists them in _taken and remembers in _activeBubbles which
 * one belongs to which speaker; Release undoes all of that. SetText must prepare a bubble after it
 * is taken, since it may carry the state of an earlier line. KeepApart then works out the places
 * of all active bubbles together, moves them by a shift on top of where their speakers put them,
 * and fades out those that would cover buttons or stand under a popup.
 */
#include "game/presentation/widgets/ChatBubbles.h"

#include <array>
#include <ranges>

#include "engine/base/Time.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Widget.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/TemplatePool.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float CoverFadeSeconds = 0.15f;
// The windows are among the main canvas's children before this one.
constexpr int OverWindowsIndex = 6;
// Between a bubble and the screen's edge, and between two bubbles, in units of the canvas.
constexpr float EdgeMargin = 16;
constexpr float Gap = 8;
// How quickly a bubble slides to its place, per second.
constexpr float ShiftRate = 12;

} // namespace

REGISTER(BubbleBone);
REGISTER(ChatBubble);
REGISTER(ChatBubblesFactory);

void ChatBubble::Validate() const {
    if (!_label || !_toWorldAttacher || !_pointerLeft || !_pointerRight)
        throw Error("A bubble needs a label, a toWorldAttacher, a pointerLeft and a pointerRight");
}

// Resets what an earlier line may have left behind. The bubble hangs on the speaker's BubbleBone,
// or on the speaker itself if it has none.
void ChatBubble::SetText(Object& speaker, std::string text, bool forced, bool toRight, float heightOffset) {
    _puppet = speaker;
    _forced = forced;
    _toRight = toRight;
    _label->SetText(std::move(text));
    const BubbleBone* bone = speaker.GetInChildren<BubbleBone>();
    _toWorldAttacher->AttachedTransform = bone ? bone->Owner() : speaker;
    _toWorldAttacher->Offset = Axis::Up * heightOffset;
    // KeepApart takes a shift of zero as the sign of a new bubble and puts it in place without
    // sliding.
    _shift = Vec2(0);
    _toWorldAttacher->CanvasShift = _shift;
    // A pooled bubble may have gone back faded out.
    Tween::KillAll(&Owner().Require<CanvasGroup>());
    Owner().Require<CanvasGroup>().Alpha = 1;
    _isCovered = false;
    // A pooled bubble may still have the pivot of a forced line.
    Rect::Of(Owner()).SetPivot({forced ? _offset : 0.5f, 0});
    UpdatePosition();
}

// Points the tail towards the speaker's side as seen by the camera. A forced line keeps the side
// given to SetText and leaves before the attacher is updated.
void ChatBubble::UpdatePosition() {
    if (!_camera) _camera = Camera::Main();
    if (!_camera || !_puppet) return;
    if (_forced) return ShowTail(_toRight);
    const Vec3 toCamera = Normalized(_camera->Owner().Position() - _puppet->Position());
    ShowTail(SignedAngle(_puppet->Forward(), toCamera, Axis::Up) > 0);
    _toWorldAttacher->ForceUpdate(*_camera);
}

void ChatBubble::SetCovered(bool covered) {
    // KeepApart calls this for each shown bubble on each run; without this check the fade would
    // start anew each time.
    if (covered == _isCovered) return;
    _isCovered = covered;
    auto& group = Owner().Require<CanvasGroup>();
    Tween::KillAll(&group);
    // Unscaled, so that the fade also runs while the game's time stands still.
    Tween::To(this, &group, &CanvasGroup::Alpha, covered ? 0.f : 1.f, CoverFadeSeconds).Unscaled();
}

// Moves a share of the remaining way: a frame of 1/60 s covers 12/60, a fifth of it. The clamp
// keeps a long frame from overshooting.
void ChatBubble::Shift(Vec2 shift, float seconds) {
    // A bubble that has just appeared takes its place at once instead of sliding in from its speaker.
    _shift = seconds > 0 ? Lerp(_shift, shift, Clamp01(seconds * ShiftRate)) : shift;
    _toWorldAttacher->CanvasShift = _shift;
}

void ChatBubble::ShowTail(bool left) {
    // Brought down below the counters, it points at nobody.
    _pointerLeft->SetActive(left && !_isBelowSpeaker);
    _pointerRight->SetActive(!left && !_isBelowSpeaker);
}

void SoundFeedback::Validate() const {
    // PlaySoundFor takes a clip and a remainder by their number, so the list must not be empty.
    // The symbols are read as unsigned because a plain char above 127 may be negative and would
    // pass.
    if (Clips.empty()) throw Error("A talk sound needs a clip");
    // Texts are searched byte by byte.
    if (std::ranges::any_of(Symbols, [](unsigned char symbol) { return symbol > 127; }))
        throw Error("The symbols of a talk sound must be ASCII");
}

void BubblesKeepOut::Validate() const {
    if (To <= From || Depth <= 0) throw Error("A kept-out stretch needs 'to' beyond 'from' and a depth above 0");
}

void ChatBubblesFactory::Validate() const {
    if (!_audioSourceTemplate) throw Error("'audioSourceTemplate' is missing");
}

void ChatBubblesFactory::OnCreate() {
    // Kept for SetOverUIMode, which returns the layer to this place.
    _defaultSiblingIndex = Owner().SiblingIndex();
    // Pools are keyed by the prototype's Type, so of two templates with the same type the later
    // one is used.
    for (const TemplateOf<ChatBubble>& bubble : _bubbles)
        _pool[bubble.Prototype().Type] = MakeTemplatePool(bubble, Owner());
}

void ChatBubblesFactory::Initialize() {
    _audioSource = Instantiate(_audioSourceTemplate, &_audioListener->Owner());
    // A line says what it said in the language of its moment: at a change of language the lines go, and the next ones
    // come in the new language.
    LocalizationStrings::OnLocalizationChanged().Subscribe(this, [this] {
        // Walks over a copy, because Release erases from _taken.
        for (const Ref<ChatBubble>& bubble : std::vector(_taken)) Release(bubble);
    });
}

// A speaker has one bubble at a time: an earlier one goes back to its pool before the new one is
// taken.
ChatBubble& ChatBubblesFactory::Get(Object& speaker, ChatBubbleType type) {
    if (const Ref<ChatBubble>* earlier = _activeBubbles.Find(speaker)) Release(*earlier);
    ChatBubble& bubble = Get(type);
    _activeBubbles[speaker] = bubble;
    return bubble;
}

// The bubble belongs to no speaker until the other Get records it, but it is already in _taken and
// so is placed and released like the rest.
ChatBubble& ChatBubblesFactory::Get(ChatBubbleType type) {
    return *_taken.emplace_back(_pool.At(type)->Take());
}

// Covered bubbles do not use up the limit: with a limit of 3, four bubbles leave room only once
// two of them are covered or inactive.
bool ChatBubblesFactory::HasRoomForChatter() const {
    const auto shown = std::ranges::count_if(_taken, [](const Ref<ChatBubble>& bubble) {
        return bubble && bubble->Owner().IsActive() && !bubble->_isCovered;
    });
    return shown < _chatterLimit;
}

// Releases the bubble only while it is still this speaker's. A bubble that has since been pooled
// and given to someone else is left alone.
void ChatBubblesFactory::Release(Ref<Object> speaker, Ref<ChatBubble> bubble) {
    if (const Ref<ChatBubble>* active = _activeBubbles.Find(speaker); active && *active == bubble) Release(bubble);
}

// The bubble is passed by value for a reason: Get hands over the reference stored in
// _activeBubbles, and the next line removes that entry.
void ChatBubblesFactory::Release(Ref<ChatBubble> bubble) {
    _activeBubbles.RemoveIf([&](const auto& entry) { return entry.second == bubble; });
    // Nothing erased means that it was released before, so it cannot enter the pool twice. A
    // bubble that no longer exists is only struck from the lists.
    if (std::erase(_taken, bubble) == 0 || !bubble) return;
    _pool.At(bubble->Type)->Return(bubble);
    if (!_audioSource || !_audioSource->IsPlaying()) return;
    // The one audio source serves all bubbles, so releasing any of them fades out the sound now
    // playing.
    Tween::KillAll(_audioSource);
    Tween::To(this, _audioSource, &AudioSource::Volume, 0.f, FadeSeconds).Unscaled();
}

void ChatBubblesFactory::KeepApart() {
    struct Placed {
        ChatBubble* Bubble;
        Area Box;
    };
    std::vector<Placed> shown;
    for (const Ref<ChatBubble>& bubble : _taken)
        if (bubble && bubble->Owner().IsActive()) {
            const Rect& rect = Rect::Of(bubble->Owner());
            // Without its last shift this is where the speaker alone would put the bubble, so
            // shifts do not add up from run to run.
            const Vec2 foot = rect.AnchoredPosition() - bubble->_shift;
            const Vec2 size = rect.Size();
            shown.push_back({bubble.Get(), {foot - Vec2(size.x / 2, 0), foot + Vec2(size.x / 2, size.y)}});
        }
    // From the foot of the screen up, so that each bubble moves only for those below it.
    std::ranges::sort(shown, {}, [](const Placed& each) { return each.Box.Min.y; });

    const Rect& layer = Rect::Of(Owner());
    // Places are measured from the layer's centre: a width of 1080 gives edges at -540 and 540,
    // and 524 after the margin.
    const float halfWidth = layer.Width() / 2 - EdgeMargin;
    const float left = -layer.Width() / 2, top = layer.Height() / 2;
    const float seconds = Time::UnscaledDelta();
    for (auto placed = shown.begin(); placed != shown.end(); ++placed) {
        Area& box = placed->Box;
        const Vec2 natural = box.Min;
        const float width = box.Size().x;
        // With 524 to each side, a bubble 200 wide may start between -524 and 324. One too wide
        // for the screen would turn the range around, which std::clamp does not allow; the max
        // pins it to the left margin instead.
        box.Min.x = std::clamp(box.Min.x, -halfWidth, std::max(-halfWidth, halfWidth - width));
        box.Max.x = box.Min.x + width;
        // Rising above one bubble can run into another already checked, so the search repeats
        // until nothing moves. It ends because the box only goes up and cannot meet the same
        // bubble twice.
        for (bool moved = true; moved;) {
            moved = false;
            for (auto below = shown.begin(); below != placed; ++below) {
                const Area& other = below->Box;
                const bool overlaps = box.Min.x < other.Max.x && other.Min.x < box.Max.x &&
                                      box.Min.y < other.Max.y + Gap && other.Min.y < box.Max.y;
                if (!overlaps) continue;
                const float height = box.Size().y;
                box.Min.y = other.Max.y + Gap;
                box.Max.y = box.Min.y + height;
                moved = true;
            }
        }
        // Below the counters over it, the lowest of them, even if that covers a bubble below.
        float floor = box.Max.y;
        if (!_isOverUI)
            for (const BubblesKeepOut& band : _keepOut)
                if (box.Min.x < left + band.To && left + band.From < box.Max.x)
                    floor = std::min(floor, top - band.Depth - Gap);
        // With top at 960, a band 200 deep and the gap of 8, the limit is 752: a bubble 120 high
        // that reached 800 now spans 632 to 752.
        if (floor < box.Max.y) {
            const float height = box.Size().y;
            box.Max.y = floor;
            box.Min.y = floor - height;
        }
        // Read by ShowTail, which then hides both pointers.
        placed->Bubble->_isBelowSpeaker = box.Min.y < natural.y;
        const bool isNew = placed->Bubble->_shift == Vec2(0);
        placed->Bubble->Shift(box.Min - natural, isNew ? 0 : seconds);
    }
    const bool popupShows = _windows && _windows->IsAnyWindowOpened(WindowLayer::Popup);
    std::vector<ChatBubble*> bubbles;
    if (!popupShows && !_isOverUI)
        for (const Placed& placed : shown) bubbles.push_back(placed.Bubble);
    // The entries follow the order of shown. Under a popup or over the UI the list is empty, and
    // the condition below then stops before it reads an entry.
    const std::vector<bool>& under = UnderButtons(bubbles);
    for (std::size_t index = 0; index < shown.size(); ++index)
        shown[index].Bubble->SetCovered(popupShows || (!_isOverUI && under[index]));
}

// The result is a member that the next call overwrites, so it is to be read before then.
const std::vector<bool>& ChatBubblesFactory::UnderButtons(std::span<ChatBubble* const> bubbles) {
    // The corners, the middles of the edges and the centre of each, in one raycast of them all.
    constexpr std::array<float, 3> Probes{0.05f, 0.5f, 0.95f};
    // Nine probes lie in a row for each bubble, so probe / PerBubble finds the owner: probe 13
    // belongs to bubble 1.
    constexpr std::size_t PerBubble = Probes.size() * Probes.size();
    _underButtons.assign(bubbles.size(), false);
    const Canvas* canvas = Canvas::RootOf(Owner());
    if (!canvas || bubbles.empty()) return _underButtons;
    _probes.clear();
    const Camera* camera = canvas->GetCamera();
    for (const ChatBubble* bubble : bubbles) {
        const Area local = Rect::Of(bubble->Owner()).LocalArea();
        for (const float x : Probes)
            for (const float y : Probes) {
                const Vec3 world = bubble->Owner().TransformPoint(Vec3(local.At({x, y}), 0));
                _probes.push_back(Vec2(camera ? camera->WorldToScreenPoint(world) : world));
            }
    }
    // The lists only grow in number and are reused between calls, so the raycast gets just the
    // first ones, and hits from an earlier call are cleared beforehand.
    if (_probeHits.size() < _probes.size()) _probeHits.resize(_probes.size());
    for (std::vector<PointerHit>& hits : _probeHits) hits.clear();
    canvas->Raycast(_probes, std::span(_probeHits).first(_probes.size()));
    // A bubble found under one button needs no more asking.
    for (std::size_t probe = 0; probe < _probes.size(); ++probe)
        for (const PointerHit& hit : _probeHits[probe])
            for (const Object* each = hit.Target.Get();
                 each && each != &canvas->Owner() && !_underButtons[probe / PerBubble]; each = each->Parent())
                if (each->Get<IPressHandler>()) _underButtons[probe / PerBubble] = true;
    return _underButtons;
}

// Lets a sound at full volume finish, but may replace one that is fading out. Of the talk sounds
// with a symbol in the text, the last in the list wins.
void ChatBubblesFactory::PlaySoundFor(std::string_view text) {
    if (!_audioSource) return;
    const bool isPlaying = _audioSource->IsPlaying();
    if (isPlaying && _audioSource->Volume >= 1) return;
    // A fade still running would pull down the volume of the new sound.
    Tween::KillAll(_audioSource);

    const auto lastFirst = _sounds | std::views::reverse;
    const auto feedback = std::ranges::find_if(
        lastFirst, [text](const SoundFeedback& each) { return text.find_first_of(each.Symbols) != text.npos; });
    if (feedback == lastFirst.end() || (isPlaying && &*feedback == _lastPlayingFeedback)) return;

    _audioSource->Stop();
    _audioSource->Volume = 1;
    _audioSource->PlayOneShot(feedback->Clips[feedback->CurrentIndex]);
    // The clips take turns: with three of them the index goes 0, 1, 2 and back to 0.
    feedback->CurrentIndex = (feedback->CurrentIndex + 1) % feedback->Clips.size();
    _lastPlayingFeedback = &*feedback;
}

// Over the UI, KeepApart ignores the kept-out stretches and the buttons, but a popup still covers
// the bubbles.
void ChatBubblesFactory::SetOverUIMode(bool over) {
    _isOverUI = over;
    Owner().SetSiblingIndex(over ? OverWindowsIndex : _defaultSiblingIndex);
}

} // namespace greenhold
