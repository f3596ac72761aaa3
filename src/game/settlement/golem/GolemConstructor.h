#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Refusal.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class AdsCounter;
class CameraController;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class ScenesSwitcher;
class Storages;
class UIToggler;
class WindowsManager;
struct OfferData;
} // namespace greenhold

namespace greenhold::settlement {

class Golem;
class GolemPlatform;
class LocationSurvivors;
class Survivor;
struct SurvivorData;

struct GolemSettings : Asset {
    // For each part of a location, how many ads must have been watched in that location before it can go on.
    std::vector<int> AdsForParts;
    // The kind that the golem becomes when it is switched on.
    const SurvivorData* RobotData = nullptr;
    // In the shop, of all the parts of a location that are still missing.
    int GemPrice = 600;
    // The paid offer that builds them all at once.
    const OfferData* Offer = nullptr;

    void Validate() const;
    DESCRIBE(GolemSettings, (Asset), AdsForParts, RobotData, GemPrice, Offer);
};

// The golem's assembly: which parts are on, whether it has been switched on, and every sequence that puts a part in
// place. Each location adds a level of five parts; the first settlement holds level 0 and every later one level 1, so
// that the parts of location level k have the indices 5k to 5k + 4. Owned by the settlement context.
class GolemConstructor : public Service, public IInitializable, public IDisposable {
public:
    static constexpr int PARTS_PER_LEVEL = 5;
    // The last part of the last level.
    static constexpr int LastPartIndex = PARTS_PER_LEVEL * 2 - 1;
    // Last of the settlement's services: each one that initialises among the others lets the next save behaviour
    // load one service sooner, and some of them rely on where they load.
    static constexpr int Order = 2147483000;

    GolemConstructor(const GolemSettings& settings, AdsCounter& adsCounter, GolemPlatform& platform,
                     CameraController& camera, LocationSurvivors& survivors, WindowsManager& windows,
                     InWorldIndicatorsFactory& indicators, InGameNotifications& notifications, UIToggler& uiToggler,
                     ScenesSwitcher& scenes);

    void Initialize() override;
    void Dispose() override;

    int AssembledIndex() const { return _assembledIndex; }
    bool IsActive() const { return _isActive; }
    int GolemLevel() const;
    int GetMaxGolemLevelForThisLocation() const;
    int GetAssembledIndexOffsetForThisLocation() const;
    // The last part of this location that is on, or -1.
    int CurrentLocationAssembledIndex() const;
    bool IsAllPartsInstalled() const;
    bool IsLastGolemLevelForThisLocation() const;
    bool CanAssembleNext() const;
    const GolemSettings& Settings() const { return _settings; }
    GolemPlatform& Platform() const { return _platform; }
    // The switched-on golem's model, once it has come.
    Golem* Instance() const { return _instance.Get(); }

    // Puts the next part on, if enough ads have been watched for it.
    void AssembleNext();
    // Switches a complete golem on; it steps off the platform once the golem window has closed.
    Task<> TurnOn();
    // Puts parts 0 to `index` on the platform at once. Raises nothing.
    void SetAssembledIndex(int index);
    // Counts every part of this location as on, without touching the platform.
    void SetAssembledIndexFinal();
    // After `SetAssembledIndexFinal`: the parts fly on one by one, with the interface hidden and the camera held.
    Task<> BuildAllPartsWithAnimations();
    void ShowNotification();
    void UpdateTooltip();
    // Only the saves restore the state, once: they raise nothing.
    void Restore(int assembledIndex, bool isActive);
    // When the location is completed with a complete golem that is still off.
    void MarkActive() { _isActive = true; }

    Event<> StateChanged;

private:
    void SetUp();
    Survivor& SetActive();
    Task<> WaitForGolemInstance(Survivor* soul);
    Task<> ShowWhenWindowCloses(Ref<Object> body);
    Task<Golem*> FindInstance(Survivor* soul);
    void ReplaceLocationParts(int upTo);
    void OnRemovedNotification(const InGameNotifications::Entry& removed);
    Task<> BeginBuildSequence();
    void EndBuildSequence();
    void LookAtGolem(float seconds);

    const GolemSettings& _settings;
    AdsCounter& _adsCounter;
    GolemPlatform& _platform;
    CameraController& _camera;
    LocationSurvivors& _survivors;
    WindowsManager& _windows;
    InWorldIndicatorsFactory& _indicators;
    InGameNotifications& _notifications;
    UIToggler& _uiToggler;
    ScenesSwitcher& _scenes;
    Ref<InWorldIndicator> _adsInWorldIndicator;
    InGameNotifications::Entry _currentNotification;
    Ref<Golem> _instance;
    Ref<Object> _instanceBody;
    int _assembledIndex = -1;
    bool _isActive = false;
    bool _isInitialized = false;
    bool _isRestored = false;
};

// The golem in the shop: every part of this location that is still missing, at once, for gems. Owned by the
// settlement context.
class GolemShop : public Service {
public:
    GolemShop(const GolemSettings& settings, GolemConstructor& constructor, Storages& storages, ISaveLoad& saves)
        : _settings(settings), _constructor(constructor), _storages(storages), _saves(saves) {}

    int Price() const { return _settings.GemPrice; }
    bool CanBuy() const { return WhyNot() == Refusal::None; }
    // Takes the gems and counts every part on, and writes both at once; then the parts fly onto the platform.
    // Otherwise says why not, with nothing changed.
    Refusal TryBuy();

private:
    Refusal WhyNot() const;

    const GolemSettings& _settings;
    GolemConstructor& _constructor;
    Storages& _storages;
    ISaveLoad& _saves;
};

// Keeps the golem's parts and switch, in group Pets, which no completed location resets. Owned by the settlement
// context.
class GolemSavesBehaviour : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    static constexpr int SaveOrder = -1000;

    GolemSavesBehaviour(GolemConstructor& constructor, ISaveLoad& saveLoad)
        : _constructor(constructor), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    // Every change is written as it happens.
    void OnAppSave() override {}
    void PerformLocationComplete() override;

private:
    void Write();

    GolemConstructor& _constructor;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
