#pragma once

#include <functional>

#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/presentation/windows/Window.h"
#include "game/story/SpecialCharacters.h"

namespace greenhold {
class BattleLevelsProgression;
class Button;
class CanvasGroup;
class Graphic;
class Image;
class ISaveLoad;
class Panel;
class Rect;
class Text;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class MainPanel;

// The main panel's reminder of the quest under way: its part's icon and how many parts are in.
class SpecialCharacterQuestButton : public Component {
public:
    // A type without an icon leaves the icons as they are and still shows the count.
    void Load(SpecialPartType type, IntRange progress);
    // In place of whatever the click did before.
    void SetClickHandler(std::function<void()> action);
    const OrderedMap<SpecialPartType, Ref<Rect>>& Icons() const { return _icons; }
    const Text& CountText() const { return *_countText; }

private:
    Ref<Text> _countText;
    Ref<Graphic> _fill;
    Ref<Button> _button;
    OrderedMap<SpecialPartType, Ref<Rect>> _icons;

    DESCRIBE(SpecialCharacterQuestButton, (Component), _countText, _fill, _button, _icons);
};

// Announces a quest, or one more of its parts: a window made for one showing (`WindowsManager::ShowOnce`), which a
// tap closes. The icon of a new quest flies into the main panel's quest button as it goes.
class SpecialPartMissionPanel : public Window {
public:
    void Inject(WindowsManager& windows);
    // Before it opens.
    void Load(const SpecialPartMissionModel& model);
    const SpecialPartMissionModel& Model() const { return _model; }

protected:
    Task<> PlayIn(Scope* operation) override;
    Task<> PlayOut(Scope* operation) override;

private:
    void CommonHide();
    Task<> NormalHide();
    Task<> ActivatedHide();
    Tween Fade(Ref<CanvasGroup> group, float to, float seconds);

    Ref<Text> _description;
    Ref<Object> _questActivated;
    Ref<Rect> _progressBar;
    Ref<Graphic> _progressFill;
    Ref<Text> _progressText;
    OrderedMap<SpecialPartType, Ref<Rect>> _icons;
    Ref<Graphic> _backgroundImg;
    Ref<Rect> _starsTrail;
    Ref<CanvasGroup> _questActivatedCanvasGroup;
    Ref<CanvasGroup> _descriptionCanvasGroup;
    Ref<CanvasGroup> _carQuestDescriptionCanvasGroup;
    // The light behind the icon, which goes with the background.
    Ref<CanvasGroup> _glowCanvasGroup;
    Ref<Rect> _lineImage;
    Ref<Button> _button;
    float _backgroundFadeDuration = 1;
    float _moveToTargetDuration = 1;
    float _iconScaleDuration = 0.45f;
    float _questActivatedFadeDuration = 0.35f;
    float _descriptionFadeDuration = 0.35f;
    float _lineImageDuration = 0.35f;

    WindowsManager* _windows = nullptr;
    SpecialPartMissionModel _model;
    Ref<Rect> _targetIcon;

    DESCRIBE(SpecialPartMissionPanel, (Window), _description, _questActivated, _progressBar, _progressFill,
             _progressText, _icons, _backgroundImg, _starsTrail, _questActivatedCanvasGroup, _descriptionCanvasGroup,
             _carQuestDescriptionCanvasGroup, _glowCanvasGroup, _lineImage, _button, _backgroundFadeDuration,
             _moveToTargetDuration, _iconScaleDuration, _questActivatedFadeDuration, _descriptionFadeDuration,
             _lineImageDuration);
};

// "Quest complete": a window made for one showing, which fades in, holds, and closes itself rising and fading out.
class SpecialPartQuestCompletedPanel : public Window {
protected:
    Task<> PlayIn(Scope* operation) override;
    void AfterAnimationPlay() override;
    Task<> PlayOut(Scope* operation) override;

private:
    Task<> CloseAfterHold();

    Ref<Rect> _panel;
    Ref<CanvasGroup> _canvasGroup;
    Vec2 _defPos{0, -405};

    DESCRIBE(SpecialPartQuestCompletedPanel, (Window), _panel, _canvasGroup, _defPos);
};

// The presentation of the visitors and their panels, with the templates it makes them from.
struct SpecialCharactersPresentation : Asset {
    TemplateOf<SpecialPartMissionPanel> MissionPanel;
    TemplateOf<SpecialPartQuestCompletedPanel> QuestCompletedPanel;
    const Template* DialoguePanel = nullptr;

    void Validate() const;
    DESCRIBE(SpecialCharactersPresentation, (Asset), MissionPanel, QuestCompletedPanel, DialoguePanel);
};

// The main panel's quest button, found once the panel is there; null in a scene without it.
SpecialCharacterQuestButton* FindQuestButton(WindowsManager& windows);

// Shows a mission panel over the main panel, once an earlier one has gone, and ends once this one has gone.
Task<> ShowMissionPanel(WindowsManager& windows, const TemplateOf<SpecialPartMissionPanel>& source,
                        const SpecialPartMissionModel& model);

// Shows the running quest on the main panel at the start, and plays the road's meetings and picks: the levels road
// calls `PlayHeroMet` and `PlayPartPicked` when the player taps a visitor's level. Owned by the settlement context.
class SpecialCharacterQuestButtonActivator : public Service, public IInitializable {
public:
    SpecialCharacterQuestButtonActivator(const SpecialCharactersPresentation& presentation,
                                         SpecialCharactersDataStorage& storage, BattleLevelsProgression& progression,
                                         WindowsManager& windows);

    void Initialize() override;
    // The button of the quest under way before the next level; hidden when none runs.
    void UpdateQuestButton();
    // The road's click of the quest button, which goes to the next part.
    void SetClickHandler(std::function<void()> action);

    // The road's tap on the step of a visitor's level, the next to play: its meeting or its part is played, and the
    // level counts as passed. Nothing for a level that holds no visitor the road may show.
    Task<> PlaySpecialLevel(int level);
    // With the game paused: the meeting chat and the panel of the new quest.
    Task<> PlayHeroMet(int level);
    // With the game paused: the part's panel, and after the last one the completed panel and the closing chat.
    Task<> PlayPartPicked(int level);

private:
    void ShowQuestOf(int nextLevel);
    Task<> PlayDialogue(const DialoguePhrasesSequence* dialogue);

    const SpecialCharactersPresentation& _presentation;
    SpecialCharactersDataStorage& _storage;
    BattleLevelsProgression& _progression;
    WindowsManager& _windows;
    std::function<void()> _click;
    bool _showsQuest = false;
};

// The visitors who come to the settlement now and then wait in a list saved for the location: a new location begins
// without them. Owned by the settlement context.
class VisitingCharactersProgress : public Service, public ILocationProgress {
public:
    static constexpr const char* Key = "SpecialCharactersDistributorSpawn";

    explicit VisitingCharactersProgress(ISaveLoad& saves) : _saves(saves) {}
    void Clear() override;

private:
    ISaveLoad& _saves;
};

class SpecialCharactersRoadInstaller : public Installer {
public:
    void Install(Container& container) override;
    void Validate() const;
    // The scene's road, its visitors and its capsules against the campaign's rewards.
    void CheckContent() const override;
    // Later locations meet the last location's visitors. The location is numbered from 1.
    const SpecialCharactersDataCollection& VisitorsOf(int location) const {
        return *_collections[Clamp(location - 1, 0, static_cast<int>(_collections.size()) - 1)];
    }

private:
    // One for each location, in order.
    std::vector<SpecialCharactersDataCollection*> _collections;
    SpecialCharactersPresentation* _presentation = nullptr;

    DESCRIBE(SpecialCharactersRoadInstaller, (Installer), _collections, _presentation);
};

} // namespace greenhold::settlement
