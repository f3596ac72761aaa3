#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Colour.h"
#include "engine/async/Task.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

class Button;
class CanvasGroup;
class EventTrigger;
class Image;
class Panel;
class Rect;
class ScrollView;
class Sprite;
class Text;

// A portrait's own place and size on its row, for a face that the row's frame would crop badly.
struct OverrideRectTransformInfo {
    // Only x and y count.
    Vec3 Position{0};
    bool SizeNative = false;
    Vec2 Size{169};

    void Apply(Rect& rect) const;
    DESCRIBE(OverrideRectTransformInfo, (), Position, SizeNative, Size);
};

// Who says a phrase: the shown name, its colour and a portrait.
struct DialogueSpeaker : Asset {
    Sprite* Icon = nullptr;
    // For authors only; players see `NameKey`'s text.
    std::string Name;
    std::string NameKey;
    Colour NameBackgroundColor;
    bool OverrideRectTransform = false;
    OverrideRectTransformInfo OverrideInfo;

    DESCRIBE(DialogueSpeaker, (Asset), Icon, Name, NameKey, NameBackgroundColor, OverrideRectTransform, OverrideInfo);
};

struct DialoguePhrase {
    const DialogueSpeaker* Speaker = nullptr;
    std::string PhraseKey;
    // Shown where the key has no text of its own.
    std::string Text;

    // The key's text in the current language, or else the fallback, without leading line breaks.
    std::string ShownText() const;
    void Validate() const;
    DESCRIBE(DialoguePhrase, (), Speaker, PhraseKey, Text);
};

// One chat, said in order.
struct DialoguePhrasesSequence : GenericItemsCollection<DialoguePhrase> {
    void SetItems(std::vector<DialoguePhrase> items) { _items = std::move(items); }
    void Validate() const;
    DESCRIBE(DialoguePhrasesSequence, (GenericItemsCollection<DialoguePhrase>));
};

// The intro map's chats, one for each intro level.
struct DialogueSequencesCollections : GenericItemsCollection<const DialoguePhrasesSequence*> {
    DESCRIBE(DialogueSequencesCollections, (GenericItemsCollection<const DialoguePhrasesSequence*>));
};

// Where a chat stands. The values are those of the analytics of older builds.
enum class DialogueStatus { Loading = 0, Appearing = 1, Printing = 2, Finished = 3, Complete = 4 };
DESCRIBE_ENUM(DialogueStatus, Loading, Appearing, Printing, Finished, Complete)

// Everything but `Default` prints the rest of a phrase at once.
enum class PrintingSpeed { Default = 0, Fast = 1, Instant = 2 };
DESCRIBE_ENUM(PrintingSpeed, Default, Fast, Instant)

// One side of a row: a speaker's name and portrait beside the bubble of the phrase.
struct DialogueMessageItem {
    Ref<Object> Root;
    Ref<Text> SpeakerNameText;
    // Takes the speaker's colour, under a name in the house's white type, which reads over any road.
    Ref<Panel> SpeakerNamePlate;
    Ref<Image> SpeakerIconImage;
    Ref<Object> MessageContainer;
    Ref<Text> MessageText;

    DESCRIBE(DialogueMessageItem, (), Root, SpeakerNameText, SpeakerNamePlate, SpeakerIconImage, MessageContainer,
             MessageText);
};

// One row of a chat, shown on its right or its left side. Owned by the panel that made it.
class DialogueView : public Component {
public:
    static constexpr float MinHeight = 169;
    static constexpr float TextPadding = 80;
    static constexpr float SlideSeconds = 0.3f;

    void SwitchToLeft();
    void SwitchToRight();
    void Load(const DialoguePhrase& phrase);
    // Slides the side in from its edge of the screen and pops the bubble up. Fill-in tweens are not yet started, so
    // the caller may still make them unscaled.
    Tween ShowWithAnimation();
    Tween HideWithAnimation();
    void SetVisibleCharacters(int count);
    Text& MessageText() const;
    // Of the side in use, in the world.
    Vec3 Center() const;
    int Direction() const { return _dir; }
    // Grows the row to its text, and hides the text until it is typed.
    void TryResizeTextContainer();
    // Logs the bounds of the left side's text, for authors who fit a phrase.
    void PrintMessageSize();

    void CheckContent() const override;

private:
    void OnCreate() override;
    float OffScreenX() const;
    Tween Slide(float x);
    const DialogueMessageItem& Current() const { return _dir > 0 ? _rightMessage : _leftMessage; }

    Ref<CanvasGroup> _canvasGroup;
    DialogueMessageItem _leftMessage;
    DialogueMessageItem _rightMessage;
    int _dir = 1;

    DESCRIBE(DialogueView, (Component), _canvasGroup, _leftMessage, _rightMessage);
};

// The rows of one chat as a panel shows them, whichever panel it is: each made from the panel's row template on its
// speaker's side, and all hidden together.
class DialogueRows {
public:
    // `direction` 1 is the right side, any other the left.
    DialogueView& Add(const TemplateOf<DialogueView>& row, Object* container, int direction,
                      const DialoguePhrase& phrase);
    // The rows' exits together, then the container's hiding.
    Tween Hide(Scope* scope, Ref<Object> container) const;
    DialogueView& Current() const { return *_views.back(); }
    const std::vector<Ref<DialogueView>>& Views() const { return _views; }
    void Clear() { _views.clear(); }

private:
    std::vector<Ref<DialogueView>> _views;
};

// Types a row's phrase out: two frames a character at `Default` speed, which is 30 a second at 60 frames, then
// the pause. A tap that changes `speed` meanwhile prints the rest at once and skips the pause.
Task<> TypeOut(Scope* scope, Ref<DialogueView> row, const PrintingSpeed* speed, DialogueStatus* state,
               float pauseSeconds, bool realTime);

// A key of the darkening behind a chat: its opacity at a height, 0 at the top of the screen.
struct GradientAlphaKey {
    float Time = 0;
    float Alpha = 1;

    static float Evaluate(const std::vector<GradientAlphaKey>& keys, float time);
    DESCRIBE(GradientAlphaKey, (), Time, Alpha);
};

// The chat panel of the settlement and the battles: its rows, a darkening behind them and a skip button.
class DialoguePanel : public Component {
public:
    static constexpr float FadeSeconds = 0.75f;
    static constexpr float PopSeconds = 0.33f;

    void SetBackgroundClickHandler(std::function<void()> action);
    void SetSkipHandler(std::function<void()> action);
    void HideBackgroundInstant();
    void TryShowBackground(int phrases);
    DialogueView& CreateDialogueView(int direction, const DialoguePhrase& phrase);
    DialogueView& CurrentView() const { return _rows.Current(); }
    const std::vector<Ref<DialogueView>>& Views() const { return _rows.Views(); }
    void ShowSkipButton();
    void HideSkipButton();
    void HideBackground();
    Tween HideDialogue();
    ScrollView* Scroll() const;
    Button* SkipButton() const { return _skipButton.Get(); }
    // Where the background's darkening starts fading out: lower for a longer chat, which fills more of the screen.
    static float GetGradientPosition(int phrases);
    // The background's keys shaped for a chat of that many phrases.
    std::vector<GradientAlphaKey> ShapedAlphaKeys(int phrases) const;

private:
    void OnCreate() override;
    void PaintBackground(const std::vector<GradientAlphaKey>& keys);

    bool _showBackground = true;
    Ref<Image> _background;
    Colour _backgroundColour{0, 0, 0, 0.8f};
    std::vector<GradientAlphaKey> _alphaKeys{{0, 1}, {0.5f, 0}, {1, 0}};
    Ref<Button> _skipButton;
    std::vector<Ref<EventTrigger>> _speedUpClickTriggers;
    Ref<Object> _rowsContainer;
    TemplateOf<DialogueView> _rowTemplate;
    DialogueRows _rows;
    std::function<void()> _skip;
    Scope _skipPop{this};
    bool _skipHiding = false;

    DESCRIBE(DialoguePanel, (Component), _showBackground, _background, _backgroundColour, _alphaKeys, _skipButton,
             _speedUpClickTriggers, _rowsContainer, _rowTemplate);
};

// Plays one chat on the panel beside it, on real time, so that a paused battle shows it as well. Callers make a copy,
// set its chat, `Activate` it and wait for `IsFinished`.
class DialogueActivator : public Component {
public:
    static constexpr float PauseSeconds = 0.75f;

    void SetDialogue(const DialoguePhrasesSequence& dialogue) { _dialogue = &dialogue; }
    void Activate();
    void SkipDialogue();
    void HandleClickUp();
    bool IsFinished() const { return _isFinished; }
    DialogueStatus State() const { return _state; }

private:
    void OnCreate() override;
    Task<> Run();
    Task<> Close();

    const DialoguePhrasesSequence* _dialogue = nullptr;
    DialogueStatus _state = DialogueStatus::Loading;
    PrintingSpeed _printingSpeed = PrintingSpeed::Default;
    Ref<DialoguePanel> _panel;
    Ref<ScrollView> _scrollRect;
    bool _isFinished = false;
    Scope _running{this};

    DESCRIBE(DialogueActivator, (Component), _dialogue);
};

} // namespace greenhold
