/*
 * Runs the doctor's visits from Tick, which compares the unlock trigger, the share of hurrying
 * workers and two timers. The timers do no more than set flags; Tick acts on them, so he comes or
 * goes at most once per tick. A visit ends when his object is destroyed, and the wait for the next
 * one starts there. The session carries that wait into the next scene, while the count of drinks
 * goes into the save.
 */
#include "game/settlement/acceleration/DrAlbert.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "game/core/utility/ObjectDestroyer.h"
#include "game/settlement/acceleration/AccelerationsSettings.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"

namespace greenhold::settlement {
namespace {

// Load and OnAppSave must share this key; under a changed one the count in existing saves would
// not be found.
constexpr auto ActivationsKey = "albert_activates";

} // namespace

REGISTER(DrAlbertSpawnPoints);

void DrAlbertSpawnPoints::CheckContent() const {
    if (Spawns.empty() || Pos.empty()) throw Error("spawns and pos each need a point");
    for (const Ref<Object>& place : Pos) place->Require<IInteractable>();
}

DrAlbert::DrAlbert(const DrAlbertSpawnPoints& points, const AccelerationsSettings& settings,
                   SurvivorsAccelerator& accelerator, ObjectDestroyer& destroyer, IObserversState& triggers,
                   DrAlbertSession& session)
    : _points(points),
      _settings(settings),
      _accelerator(accelerator),
      _destroyer(destroyer),
      _triggers(triggers),
      _session(session) {
    if (!_session.HasVisited) return;
    // A new scene goes on with the wait that the last one began.
    const auto since = static_cast<float>(Time::PreciseNow() - _session.LeftAt);
    // With a countdown of 60, if he left 45 seconds ago, 15 remain; after 60 or more he may come
    // at once.
    WaitForNextVisit(std::max(0.f, _settings.AlbertCountdown - since));
}

void DrAlbert::Tick() {
    if (IsTimeToArrive())
        Arrive();
    else if (IsTimeToLeave())
        GoAway();
}

DrAlbertBehaviour* DrAlbert::Current() const {
    return _current.Get();
}

bool DrAlbert::IsTimeToArrive() const {
    // _current stays set while he walks off, so a second doctor cannot appear before the first is
    // gone.
    if (_current || !_triggers.IsHappened(*_settings.AlbertUnlock.Trigger)) return false;
    if (_accelerator.IsMoreThan50PercentAccelerated()) return false;
    // A wait that ends while most workers hurry leaves its flag set, so he comes as soon as the
    // hurry drops.
    return !_session.HasVisited || _isAwayOver;
}

bool DrAlbert::IsTimeToLeave() const {
    if (!_current || _current->IsMoveAway()) return false;
    return _accelerator.IsMoreThan50PercentAccelerated() || _isStayOver;
}

void DrAlbert::WaitForNextVisit(float seconds) {
    _isAwayOver = false;
    _away.CancelWork();
    After(&_away, seconds, [this] { _isAwayOver = true; });
}

void DrAlbert::Arrive() {
    _session.HasVisited = true;
    _away.CancelWork();
    _isAwayOver = false;
    const Object& spawn = PickUnseenSpawn();
    _current = Instantiate(_settings.AlbertPrefab, spawn.Position(), spawn.Rotation(), &_points.Owner());
    // His stay is counted from now too, so that he turns back from a walk that takes too long, and again once he is
    // there.
    const auto stay = [this] {
        // Still true from an earlier visit that ran its full time; unless it is cleared, the next
        // tick would send him away.
        _isStayOver = false;
        _stay.CancelWork();
        After(&_stay, _settings.TimeInCamp, [this] { _isStayOver = true; });
    };
    stay();
    // Subscribed before Come starts the walk, so that even a very short one is heard. The lambda
    // holds its own copy of stay, which is a local.
    _current->Arrived.Subscribe(this, [this, stay] {
        stay();
        Arrived.Raise();
    });
    _current->Come(*Random::Pick(_points.Pos));
    StartArrive.Raise();
}

void DrAlbert::GoAway() {
    _stay.CancelWork();
    _current->TurnOffReaction();
    _current->MoveAway(Random::Pick(_points.Spawns)->Position());
    // Clearing _current and starting the countdown wait for this callback, so the walk out of the
    // camp does not shorten his absence.
    _destroyer.Add(_current->Owner(), this, [this](Object&) {
        _current = {};
        _session.LeftAt = Time::PreciseNow();
        WaitForNextVisit(_settings.AlbertCountdown);
        WentAway.Raise();
    });
    StartsWalkAway.Raise();
}

const Object& DrAlbert::PickUnseenSpawn() const {
    std::vector<Ref<Object>> spawns = _points.Spawns;
    Random::Shuffle(spawns);
    const Camera* camera = Camera::Main();
    const auto unseen =
        std::ranges::find_if(spawns, [&](auto& spawn) { return !camera || !IsInView(*camera, *spawn); });
    // When every spawn is in view, the last of the shuffled copy is still a random choice. The
    // reference is to the scene's object, not to the local list.
    return unseen == spawns.end() ? *spawns.back() : **unseen;
}

LoadingResultType DrAlbertSaveBehaviour::Load() {
    _doctor.ActivationsCount = _saves.LoadWithin(ActivationsKey, 0, 0, IntMax, SaveGroup::Default);
    return LoadingResultType::OK;
}

void DrAlbertSaveBehaviour::OnAppSave() {
    _saves.Save(ActivationsKey, _doctor.ActivationsCount, SaveGroup::Default);
}

} // namespace greenhold::settlement
