/*
 * Shows a chat as rows that slide in, type themselves out and at the end slide away together.
 * `DialogueActivator::Run` takes the phrases in turn: the panel creates a row, the row slides in,
 * and `TypeOut` uncovers its text. `_state` and `_printingSpeed` carry the player's clicks into
 * that running task. After the last phrase it waits for a click, and then `Close` hides the panel
 * and sets `_isFinished`; the skip button cancels the run and goes to the same `Close`. `OnCreate`
 * must come before `Activate`, as it sets `_panel`.
 */
#include "game/story/Dialogues.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

REGISTER(DialogueSpeaker);
REGISTER(DialoguePhrasesSequence);
REGISTER(DialogueSequencesCollections);
REGISTER(DialogueView);
REGISTER(DialoguePanel);
REGISTER(DialogueActivator);

void OverrideRectTransformInfo::Apply(Rect& rect) const {
    rect.SetAnchoredPosition({Position.x, Position.y});
    rect.SetSize(Size);
}

// The localized text comes first. Without a key, or when `Localize` gives nothing or just the key
// back, `Text` is shown instead. Leading line breaks are cut from either, and a text of line
// breaks alone becomes empty.
std::string DialoguePhrase::ShownText() const {
    std::string text = PhraseKey.empty() ? std::string() : Localize(PhraseKey);
    if (text.empty() || text == PhraseKey) text = Text;
    text.erase(0, text.find_first_not_of("\r\n") == std::string::npos ? text.size() : text.find_first_not_of("\r\n"));
    return text;
}

void DialoguePhrase::Validate() const {
    if (!Speaker) throw Error("a phrase needs its speaker");
    if (PhraseKey.empty() && Text.empty()) throw Error("a phrase needs a phraseKey or a text");
}

void DialoguePhrasesSequence::Validate() const {
    if (_items.empty()) throw Error("a dialogue needs at least one phrase");
}

// Rows

void DialogueView::OnCreate() {
    for (const DialogueMessageItem* side : {&_leftMessage, &_rightMessage})
        if (side->Root) side->Root->SetActive(false);
}

void DialogueView::CheckContent() const {
    for (const DialogueMessageItem* side : {&_leftMessage, &_rightMessage})
        if (!side->Root || !side->SpeakerNameText || !side->SpeakerNamePlate || !side->SpeakerIconImage ||
            !side->MessageContainer || !side->MessageText)
            throw Error("each side needs its root, name, name plate, portrait, bubble and message");
}

void DialogueView::SwitchToLeft() {
    _dir = -1;
}
void DialogueView::SwitchToRight() {
    _dir = 1;
}

void DialogueView::Load(const DialoguePhrase& phrase) {
    const DialogueMessageItem& side = Current();
    side.Root->SetActive(true);
    // Unseen until `ShowWithAnimation`, as the row stands at its home place while its layout is
    // being made.
    if (_canvasGroup) _canvasGroup->Alpha = 0;
    const DialogueSpeaker& speaker = *phrase.Speaker;
    side.SpeakerNameText->SetText(ToUpper(Localize(speaker.NameKey)));
    side.SpeakerNamePlate->SetColour(speaker.NameBackgroundColor);
    side.SpeakerIconImage->SetSprite(speaker.Icon);
    if (speaker.OverrideRectTransform) speaker.OverrideInfo.Apply(side.SpeakerIconImage->GetRect());
    side.MessageText->SetText(phrase.ShownText());
}

float DialogueView::OffScreenX() const {
    const Canvas* canvas = Canvas::RootOf(Owner());
    const float screenWidth = canvas ? Rect::Of(canvas->Owner()).Width() : Canvas::ReferenceSize.x;
    // Half the screen, the side's whole width and 1 more, with the sign of `_dir`: a screen 1080
    // wide and a side 600 wide give 1141 on the right and -1141 on the left.
    return (screenWidth * 0.5f + Rect::Of(*Current().Root).Width() + 1) * static_cast<float>(_dir);
}

Tween DialogueView::Slide(float x) {
    Ref<Rect> side = &Rect::Of(*Current().Root);
    return Tween::To(this, side, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition,
                     Vec2(x, side->AnchoredPosition().y), SlideSeconds);
}

Tween DialogueView::ShowWithAnimation() {
    const DialogueMessageItem& side = Current();
    Ref<Rect> rect = &Rect::Of(*side.Root);
    // Read before the side is moved off the screen, as the slide has to come back here.
    const Vec2 home = rect->AnchoredPosition();
    rect->SetAnchoredPosition({OffScreenX(), home.y});
    side.MessageContainer->SetLocalScale(Vec3(0));
    if (_canvasGroup) _canvasGroup->Alpha = 1;
    // The row gets its height after the short wait and before anything moves; then the slide and
    // the growing of the bubble run side by side.
    return Tween::Sequence(this)
        .AppendInterval(0.05f)
        .AppendCallback([this] { TryResizeTextContainer(); })
        .Append(Slide(home.x))
        .Join(Tween::Scale(this, side.MessageContainer, 1.f, SlideSeconds))
        .AppendCallback([rect, home] {
            if (rect) rect->SetAnchoredPosition(home);
        });
}

Tween DialogueView::HideWithAnimation() {
    return Slide(OffScreenX());
}

void DialogueView::TryResizeTextContainer() {
    Text& text = *Current().MessageText;
    Rect& row = Rect::Of(Owner());
    // Measured from the whole text and not the part uncovered so far, so the row does not grow
    // while it is typed.
    row.SetHeight(std::max(MinHeight, text.PreferredHeight(text.GetRect().Width()) + TextPadding));
    // The other rows have to make room for the new height.
    if (Object* parent = Owner().Parent()) Rect::Of(*parent).InvalidateLayout();
    SetVisibleCharacters(0);
}

void DialogueView::PrintMessageSize() {
    if (const Text* text = _leftMessage.MessageText.Get())
        Log::Info("dialogue row text: {} x {}", text->GetRect().Width(),
                  text->PreferredHeight(text->GetRect().Width()));
    TryResizeTextContainer();
}

void DialogueView::SetVisibleCharacters(int count) {
    Current().MessageText->VisibleCharacters = count;
}
Text& DialogueView::MessageText() const {
    return *Current().MessageText;
}
Vec3 DialogueView::Center() const {
    return Current().Root->Position();
}

// The speed is read through its pointer at each step, so a click midway drops the waits that are
// left and the rest appears at once. Both `speed` and `state` must outlive the task. At the
// default speed 30 characters take 31 steps of 2 frames, as the count starts from 0.
Task<> TypeOut(Scope* /* owner */, Ref<DialogueView> row, const PrintingSpeed* speed, DialogueStatus* state,
               float pauseSeconds, bool realTime) {
    *state = DialogueStatus::Printing;
    const int length = row->MessageText().CharacterCount();
    for (int shown = 0; shown <= length; ++shown) {
        row->SetVisibleCharacters(shown);
        if (*speed == PrintingSpeed::Default) co_await Frames(2);
    }
    row->SetVisibleCharacters(IntMax);
    // A hurried phrase loses its reading pause too.
    if (*speed == PrintingSpeed::Default) co_await (realTime ? RealDelay(pauseSeconds) : Delay(pauseSeconds));
    *state = DialogueStatus::Finished;
}

// Panel

void DialoguePanel::OnCreate() {
    _rows.Clear();
    if (_skipButton) {
        _skipButton->Owner().SetActive(false);
        _skipButton->Clicked.Subscribe(this, [this] {
            HideSkipButton();
            if (_skip) _skip();
        });
    }
}

void DialoguePanel::SetBackgroundClickHandler(std::function<void()> action) {
    for (const Ref<EventTrigger>& trigger : _speedUpClickTriggers)
        if (trigger) trigger->SetClickHandler(this, action);
}

void DialoguePanel::SetSkipHandler(std::function<void()> action) {
    _skip = std::move(action);
}

void DialoguePanel::HideBackgroundInstant() {
    if (_background) _background->SetAlpha(0);
}

// Up to 4 phrases give 0.5, 5 give about 0.33, 6 about 0.17, and 7 or more give 0.
float DialoguePanel::GetGradientPosition(int phrases) {
    return 0.5f - 0.5f * Clamp01((static_cast<float>(phrases) - 4) / 3);
}

std::vector<GradientAlphaKey> DialoguePanel::ShapedAlphaKeys(int phrases) const {
    std::vector<GradientAlphaKey> keys = _alphaKeys;
    // With fewer than two keys there is none to move, so they are used as they are.
    if (keys.size() < 2) return keys;
    // A longer chat fills more of the screen, so the darkening reaches further down, and all the way from 7 phrases.
    if (const float x = GetGradientPosition(phrases); x > 0) {
        keys[1].Time = x;
    } else {
        keys.erase(keys.begin() + 1);
        // The first key takes the last one's alpha: three keys become two of equal alpha, and the
        // whole height is darkened evenly.
        keys.front() = {0, keys.back().Alpha};
    }
    return keys;
}

// Expects the keys in order of time. Before the first and after the last the nearest alpha holds,
// and no keys at all mean 1. Keys at 0 and 0.5 with alphas 0 and 0.8 give 0.4 at 0.25.
float GradientAlphaKey::Evaluate(const std::vector<GradientAlphaKey>& keys, float time) {
    if (keys.empty()) return 1;
    if (time <= keys.front().Time) return keys.front().Alpha;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const GradientAlphaKey& a = keys[i - 1];
        const GradientAlphaKey& b = keys[i];
        if (time <= b.Time)
            return b.Time > a.Time ? Lerp(a.Alpha, b.Alpha, (time - a.Time) / (b.Time - a.Time)) : b.Alpha;
    }
    return keys.back().Alpha;
}

// Needs `_background`, which `TryShowBackground` checks before the call.
void DialoguePanel::PaintBackground(const std::vector<GradientAlphaKey>& keys) {
    constexpr int Rows = 64;
    auto texture = std::make_shared<Texture>(1, Rows);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(Rows * 4);
    for (int row = 0; row < Rows; ++row) {
        // Each row is sampled at its middle, so row 0 reads the gradient at about 0.008 and row 63
        // at about 0.992.
        const float alpha = _backgroundColour.A * GradientAlphaKey::Evaluate(keys, (row + 0.5f) / Rows);
        for (const float channel : {_backgroundColour.R, _backgroundColour.G, _backgroundColour.B, alpha})
            pixels.push_back(static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * 255)));
    }
    texture->Write(0, 0, 1, Rows, pixels);
    _background->SetTexture(std::move(texture));
}

void DialoguePanel::TryShowBackground(int phrases) {
    if (!_showBackground || !_background) return;
    PaintBackground(ShapedAlphaKeys(phrases));
    // Unscaled, like the chat's other tweens, so that a game slowed or stopped in time does not
    // hold it up.
    Tween::To(this, _background, &Image::Alpha, &Image::SetAlpha, 1.f, FadeSeconds).Unscaled();
}

void DialoguePanel::HideBackground() {
    if (_background) Tween::To(this, _background, &Image::Alpha, &Image::SetAlpha, 0.f, FadeSeconds).Unscaled();
}

void DialoguePanel::ShowSkipButton() {
    if (!_skipButton) return;
    Object& button = _skipButton->Owner();
    button.SetActive(true);
    _skipHiding = false;
    // Takes no clicks until it has grown to full size.
    _skipButton->Interactable = false;
    button.SetLocalScale(Vec3(0));
    Ref<Button> skip = _skipButton;
    Tween::Scale(&_skipPop, &button, 1.f, PopSeconds).Unscaled().OnComplete([skip] {
        if (skip) skip->Interactable = true;
    });
}

void DialoguePanel::HideSkipButton() {
    // The skip button's own click hides it before the chat's closing would again.
    if (_skipHiding) return;
    _skipHiding = true;
    if (!_skipButton) return;
    // Stops the growing first, as its end would make the button clickable again while it shrinks.
    _skipPop.CancelWork();
    _skipButton->Interactable = false;
    Ref<Object> button = &_skipButton->Owner();
    Tween::Scale(&_skipPop, button, 0.f, PopSeconds).Unscaled().OnComplete([button] {
        if (button) button->SetActive(false);
    });
}

DialogueView& DialoguePanel::CreateDialogueView(int direction, const DialoguePhrase& phrase) {
    return _rows.Add(_rowTemplate, _rowsContainer.Get(), direction, phrase);
}

ScrollView* DialoguePanel::Scroll() const {
    return Owner().GetInChildren<ScrollView>();
}

// The background and the button go on tweens of their own. Just the rows' tween is returned, so
// whoever awaits it waits for the rows alone.
Tween DialoguePanel::HideDialogue() {
    HideBackground();
    if (_skipButton && _skipButton->Owner().IsActive()) HideSkipButton();
    return _rows.Hide(this, _rowsContainer);
}

// Rows

DialogueView& DialogueRows::Add(const TemplateOf<DialogueView>& row, Object* container, int direction,
                                const DialoguePhrase& phrase) {
    auto& view = Instantiate(row, container);
    // The side is chosen before `Load`, which fills and switches on one side only.
    if (direction == 1)
        view.SwitchToRight();
    else
        view.SwitchToLeft();
    view.Load(phrase);
    _views.emplace_back(&view);
    return view;
}

// The first row still alive is appended and the others are joined to it, so they leave together
// and not one after another. Without rows the sequence holds just the callback that switches the
// container off.
Tween DialogueRows::Hide(Scope* scope, Ref<Object> container) const {
    Tween all = Tween::Sequence(scope);
    bool first = true;
    for (const Ref<DialogueView>& view : _views) {
        if (!view) continue;
        if (first)
            all.Append(view->HideWithAnimation());
        else
            all.Join(view->HideWithAnimation());
        first = false;
    }
    return all.AppendCallback([container] {
        if (container) container->SetActive(false);
    });
}

// Activator

void DialogueActivator::OnCreate() {
    _panel = &Owner().Require<DialoguePanel>();
    _panel->SetBackgroundClickHandler([this] { HandleClickUp(); });
    _panel->SetSkipHandler([this] { SkipDialogue(); });
    _panel->HideBackgroundInstant();
    _scrollRect = _panel->Scroll();
}

void DialogueActivator::Activate() {
    if (!_dialogue) throw Error("{} has no dialogue to show", Owner().Path());
    _panel->TryShowBackground(_dialogue->Count());
    Run().Within(&_running);
}

Task<> DialogueActivator::Run() {
    const int count = _dialogue->Count();
    for (int i = 0; i < count; ++i) {
        // Set back for each phrase, so a click hurries only the phrase it falls in.
        _printingSpeed = PrintingSpeed::Default;
        // Clicks during the slide do nothing, as `HandleClickUp` answers only to `Printing` and
        // `Loading`.
        _state = DialogueStatus::Appearing;
        // Sides go by place in the chat and not by speaker: phrases 0, 2 and 4 stand on the right,
        // 1 and 3 on the left.
        DialogueView& view = _panel->CreateDialogueView(i % 2 == 0 ? 1 : -1, (*_dialogue)[i]);
        Ref<DialogueView> row = &view;
        // The row's layout is made at the end of this frame, and the slide measures it.
        co_await EndOfFrame();
        if (row) co_await row->ShowWithAnimation().Unscaled();
        _state = DialogueStatus::Printing;
        if (row) co_await TypeOut(this, &*row, &_printingSpeed, &_state, PauseSeconds, true);
        // Comes after the first phrase is typed out, so that one can be hurried but not skipped.
        if (i == 0) _panel->ShowSkipButton();
        // Between phrases this is overwritten at once by `Appearing`. It lasts only after the
        // final phrase, where a click turns it into `Complete` and ends the wait below.
        _state = DialogueStatus::Loading;
    }
    co_await Until([this] { return _state == DialogueStatus::Complete; });
    co_await Close();
}

Task<> DialogueActivator::Close() {
    co_await _panel->HideDialogue().Unscaled();
    _isFinished = true;
}

// Stops `Run` at whatever step it has reached. The cancelling has to come first, as `Close` runs
// in the same scope and would be stopped with it.
void DialogueActivator::SkipDialogue() {
    _running.CancelWork();
    Close().Within(&_running);
}

void DialogueActivator::HandleClickUp() {
    // While the list is scrolling, a click neither hurries the text nor closes the chat.
    if (_scrollRect && _scrollRect->IsMoving()) return;
    if (_state == DialogueStatus::Loading)
        _state = DialogueStatus::Complete;
    else if (_state == DialogueStatus::Printing && _printingSpeed == PrintingSpeed::Default)
        _printingSpeed = PrintingSpeed::Instant;
}

} // namespace greenhold
