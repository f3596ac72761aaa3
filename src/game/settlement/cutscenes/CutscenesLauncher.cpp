/*
 * Turns the run list into sleeping instances at start, listens to their triggers and then plays
 * them in turn. A trigger goes through OnCutsceneTriggered, which runs PlayCutscene at once or
 * queues the cutscene; a play that reaches its end cleans up its instance, meets _playEnded and
 * takes the next from the queue. _launching covers a play with its delay and _currentCutscene only
 * the part on screen, and both must be empty before another may begin.
 */
#include "game/settlement/cutscenes/CutscenesLauncher.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/UIToggler.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {

REGISTER(CutscenesInstaller);

namespace {
constexpr int LauncherOrder = 40000001;
constexpr int DiagnosticOrder = 2147483647;
constexpr float CameraDistanceSeconds = 1.6f;
constexpr float CleanupSeconds = 2;
} // namespace

void CutscenesInstaller::Validate() const {
    for (const CutsceneRunData& entry : RunList)
        if (!entry.Cutscene || !entry.Trigger)
            throw Error("each cutscene of the run list needs a template and a trigger");
}

void CutscenesInstaller::Install(Container& container) {
    container.Bind<CutscenesLauncher>(std::ref(*this)).WithOrder(LauncherOrder);
    container.BindInitializationAfter<CutscenesLauncher, LocationSurvivors>();
    container.Bind<CamPosAtStart>().WithOrder(DiagnosticOrder);
}

CutscenesLauncher::CutscenesLauncher(CutscenesInstaller& installer, GameObserversUpdater& triggers,
                                     LocationSurvivors& survivors, UIToggler& ui, CameraController& camera,
                                     TutorialUI& tutorial)
    : _installer(installer), _triggers(triggers), _survivors(survivors), _ui(ui), _camera(camera), _tutorial(tutorial) {
    // Starts out met, since no play is under way that a listener could wait for.
    _playEnded.Set();
}

void CutscenesLauncher::Initialize() {
    // Made under a shelf that is off, so that nothing of a cutscene wakes before its play.
    Object& shelf = Object::Create("Cutscenes", &_installer.Owner());
    shelf.SetActive(false);
    for (const CutsceneRunData& entry : _installer.RunList) {
        // An entry whose trigger has fired already gets neither an instance nor a listener, so its
        // story does not play again.
        if (!entry.Trigger || !entry.Cutscene || _triggers.IsHappened(*entry.Trigger)) continue;
        Cutscene& cutscene = Instantiate(entry.Cutscene, &shelf);
        Object& object = cutscene.Owner();
        object.SetName((*entry.Cutscene).Name());
        // Must come before the move to the installer's object: away from the switched-off shelf,
        // only its own flag keeps the cutscene asleep.
        object.SetActive(false);
        object.SetParent(&_installer.Owner(), Keep::LocalPose);
        _instances.emplace_back(&cutscene);
        _triggers.AddListener(
            *entry.Trigger, this, [this, played = Ref(&cutscene)] { return OnCutsceneTriggered(played); },
            entry.IsOverrideOrder ? entry.OverrideOrder : 0);
    }
}

Task<> CutscenesLauncher::OnCutsceneTriggered(Ref<Cutscene> cutscene) {
    if (!_launching && !_currentCutscene) {
        co_await PlayCutscene(cutscene).Ends();
        co_return;
    }
    // The queued one plays after the one under way; the trigger's later listeners need not wait for it too.
    _cutsceneQueue.push_back(cutscene);
    // Copied before the wait, because the next PlayCutscene puts a fresh one in the member. If B
    // and C fire during A, both listeners go on when A ends, though C plays only after B.
    const Pending<> ended = _playEnded;
    co_await ended;
}

Task<> CutscenesLauncher::PlayCutscene(Ref<Cutscene> cutscene) {
    if (!cutscene) co_return;
    _launching = cutscene;
    const Pending<> ended;
    _playEnded = ended;

    Object& hand = _tutorial.HandInstance().Owner();
    _wasHandActive = hand.IsActive();
    if (_wasHandActive) hand.SetActive(false);
    // The lessons' pointers point at the windows, which the cutscene puts away; a lesson that wants one back after it
    // attaches it again.
    _tutorial.ReleaseAll();
    if (cutscene->HideGameTutorials) _tutorial.Owner().SetActive(false);
    if (cutscene->LaunchDelay > 0) co_await Delay(cutscene->LaunchDelay);
    co_await Until([this] { return _survivors.IsAllSkinsLoaded(); });
    if (!cutscene) {
        _launching = {};
        ended.Set();
        co_return;
    }

    // Read after the waits and just before the cutscene wakes, so that the view goes back to where
    // the player last had it, not to where it was when the trigger fired.
    Vec3 cameraPosition{0};
    Quat cameraRotation = NoRotation;
    if (cutscene->ReturnCameraToInitialInstant) {
        cameraPosition = _camera.Owner().Position();
        cameraRotation = _camera.Owner().Rotation();
    }
    cutscene->Owner().SetActive(true);
    _ui.Toggle(false);
    if (cutscene->NeedDisableSurvivours) ToggleSurvivors(false);
    _currentCutscene = cutscene;

    // A cutscene that fails is logged and counts as played: the settlement comes back all the same.
    Task<> play = cutscene->Play();
    // Ends waits without throwing the play's failure, which Result raises below; thus the
    // restoring steps run in both cases.
    co_await play.Ends();
    if (play.IsFailed()) try {
            play.Result();
        } catch (...) {
            Log::Exception(TypeId::Of<Cutscene>());
        }

    // The instant return wins if both camera flags are set. The main camera's pose is taken while
    // the cutscene's object is still on, as the cleanup further down turns it off.
    if (cutscene && cutscene->ReturnCameraToInitialInstant) {
        _camera.SetPositionImediatelly(cameraPosition, cameraRotation);
    } else if (cutscene && cutscene->SaveCameraPosition) {
        if (const Camera* main = Camera::Main())
            _camera.SetPositionImediatelly(main->Owner().Position(), main->Owner().Rotation());
    }
    if (cutscene && cutscene->ChangeCameraDistance) _camera.SetScale(cutscene->CameraDistance, CameraDistanceSeconds);
    if (cutscene && cutscene->HideGameTutorials) _tutorial.Owner().SetActive(true);
    // Both are cleared before TryPlayNextCutscene, which returns at once while either is set and
    // would leave the queue standing.
    _currentCutscene = {};
    _launching = {};
    // A cutscene destroyed during its play can no longer tell whether it hid the survivors, so
    // they are switched on in that case too.
    const bool disableSurvivors = !cutscene || cutscene->NeedDisableSurvivours;
    if (disableSurvivors) ToggleSurvivors(true);
    if (cutscene) cutscene->ReturnCharactersToInitialPositions();
    _ui.Toggle(true);
    const std::string name = cutscene ? cutscene->Owner().Name() : std::string();
    // Not awaited: it runs as far as its delay, so the instance is off and disposed of before the
    // next play starts, and is destroyed later.
    CleanupCutsceneInstance(cutscene);
    if (!name.empty()) CustomEvents::FinishFTUE(name);
    if (_wasHandActive) hand.SetActive(true);
    // Set through the local handle, since the next play replaces _playEnded.
    ended.Set();
    TryPlayNextCutscene();
}

Task<> CutscenesLauncher::TryPlayNextCutscene() {
    if (_launching || _currentCutscene || _cutsceneQueue.empty()) co_return;
    const Ref<Cutscene> next = _cutsceneQueue.front();
    _cutsceneQueue.pop_front();
    co_await PlayCutscene(next).Ends();
}

Task<> CutscenesLauncher::CleanupCutsceneInstance(Ref<Cutscene> cutscene) {
    if (!cutscene) co_return;
    cutscene->Owner().SetActive(false);
    std::erase(_instances, cutscene);
    cutscene->Dispose();
    co_await Delay(CleanupSeconds);
    // Checked again, as the object may have gone during the delay.
    if (cutscene) Destroy(cutscene->Owner());
}

// Either way, a survivor left below the ground by a cutscene is lifted onto it.
void CutscenesLauncher::ToggleSurvivors(bool isEnabled) {
    for (const auto& [soul, survivor] : _survivors.SurvivorObjects) {
        if (!survivor) continue;
        Object& object = survivor->Owner();
        object.SetActive(isEnabled);
        if (Vec3 position = object.Position(); position.y < 0) object.SetPosition({position.x, 0, position.z});
    }
}

void CamPosAtStart::Initialize() {
    Log::Info("IS CUTSCENE PLAYING {}", _launcher.IsPlaying());
}

} // namespace greenhold::settlement
