#pragma once

#include <vector>

#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {
class GameObserversUpdater;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;
class SpecialPartMissionPanel;
class TaskGuide;

// The first location's way out: a car rebuilt from parts.
struct TransportQuestData : Asset {
    // Starts the quest.
    const GameObserver* Trigger = nullptr;
    TemplateOf<SpecialPartMissionPanel> SpecialPartMissionPanelPrefab;
    // One for each part, fired once it is built.
    std::vector<const GameObserver*> BuiltPartsObservers;

    void CheckContent() const override;
    DESCRIBE(TransportQuestData, (Asset), Trigger, SpecialPartMissionPanelPrefab, BuiltPartsObservers);
};

// Announces the car's quest and each part built with the mission panel, and keeps its progress on the main panel's
// quest button, whose click leads to the build menu and, once the car is whole, to its travel button. It keeps no save
// of its own: the part triggers say how far it is. Only in the first settlement. Owned by the settlement context.
class TransportQuestSystem : public Service, public IInitializable {
public:
    TransportQuestSystem(const TransportQuestData& data, GameObserversUpdater& triggers, WindowsManager& windows,
                         ConstructionSite& site, TaskGuide& guide);

    void Initialize() override;
    IntRange Progress() const;
    bool IsComplete() const;

private:
    void ListenToParts();
    Task<> OnStartTriggerHappened();
    Task<> OnBuiltPartObserver();
    Task<> ShowSpecialPartMissionPanel(bool questActivated);
    Task<> UpdateButton();
    void UpdateQuestButton();
    void OnQuestButtonClicked();
    Task<> ShowTutorialHand();

    const TransportQuestData& _data;
    GameObserversUpdater& _triggers;
    WindowsManager& _windows;
    ConstructionSite& _site;
    TaskGuide& _guide;
};

class TransportQuestInstaller : public Installer {
public:
    void Install(Container& container) override;

private:
    TransportQuestData* _data = nullptr;

    DESCRIBE(TransportQuestInstaller, (Installer), _data);
};

} // namespace greenhold::settlement
