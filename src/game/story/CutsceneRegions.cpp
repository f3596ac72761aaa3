/*
 * Keeps a cutscene waiting by setting the timeline's time, in two ways. `SkipArea` is a clip that
 * asks its `ContinueFlag` in each frame and jumps forward, or back at its end. `Repeat` is a
 * component that takes being switched off as the end of its region and rewinds there until `Exit`
 * has been called. Both cover the jump with a copied camera of higher priority and with smoothed
 * puppets.
 */
#include "game/story/CutsceneRegions.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "game/story/ContinueFlag.h"
#include "game/story/CutsceneActions.h"
#include "game/story/Puppet.h"

namespace greenhold {

REGISTER(SkipArea);
// Named with its class key, as a function of the same name rounds numbers.
REGISTER(class Repeat);

namespace story {

void SmoothPuppets(TimelinePlayer& player) {
    for (Puppet* puppet : player.Owner().GetAllInChildren<Puppet>()) puppet->SmoothJump();
}

Ref<VirtualCamera> CopyCamera(VirtualCamera& camera) {
    Object& copy = Clone(camera.Owner(), camera.Owner().Parent());
    copy.SetName("Repeat Camera");
    return copy.Get<VirtualCamera>();
}

} // namespace story

// Looked up on the track's bound object when first needed, then kept. Without a flag the result is
// null, and the callers let the clip play through.
ContinueFlag* SkipArea::FlagOf(const TimelineClipContext& context) {
    if (!_continueFlag && context.Bound) _continueFlag = context.Bound->Get<ContinueFlag>();
    return _continueFlag.Get();
}

void SkipArea::OnClipStart(const TimelineClipContext& context) {
    if (ContinueFlag* flag = FlagOf(context)) flag->SetActive(true);
    _startTime = context.Player.Time();
}

void SkipArea::OnClipFrame(const TimelineClipContext& context) {
    ContinueFlag* flag = FlagOf(context);
    if (!flag || !flag->Flag) return;
    HoldCamera(context.Player);
    story::SmoothPuppets(context.Player);
    // The extra 0.01 lands beyond the clip, which then stops with `Flag` still set: entered at 10
    // with a length of 5, it goes to 15.01.
    context.Player.SetTime(_startTime + context.Span.Length + 0.01);
}

void SkipArea::OnClipStop(const TimelineClipContext& context) {
    ContinueFlag* flag = FlagOf(context);
    if (!flag) return;
    // The time is weighed against the clip's length, not its end, as the authored cutscenes expect.
    if (!flag->Flag && context.Player.Time() >= context.Span.Length && Repeat) {
        HoldCamera(context.Player);
        story::SmoothPuppets(context.Player);
        context.Player.SetTime(_startTime);
        // Leaves before the flag is switched off, so it stays active for the next pass.
        return;
    }
    // The view blends back from the held copy to the cutscene's camera.
    if (flag->Flag && _camCopy) _camCopy->Priority = 0;
    flag->SetActive(false);
    flag->Flag = false;
}

void SkipArea::HoldCamera(TimelinePlayer& player) {
    _vCam = player.Owner().GetInChildren<VirtualCamera>();
    if (_camCopy || !_vCam) return;
    _camCopy = story::CopyCamera(*_vCam);
    if (_camCopy) _camCopy->Priority = _vCam->Priority + 1;
}

void Repeat::OnEnable() {
    if (_repeat) {
        ToggleDialogues(false);
        DoSmooth();
    } else {
        _director = Owner().GetInParents<TimelinePlayer>();
        _vCam = _director ? _director->Owner().GetInChildren<VirtualCamera>() : nullptr;
    }
    if (_director) _time = _director->Time();
}

void Repeat::OnDisable() {
    if (!_director) return;
    if (_isExit) {
        Cleanup();
        return;
    }
    // Noted before the rewind, as `Exit` counts its jump from here.
    _endTime = _director->Time();
    _director->SetTime(_time);
    _repeat = true;
    if (!_camCopy && _vCam) _camCopy = story::CopyCamera(*_vCam);
}

void Repeat::OnSignal(const std::string& name) {
    if (name == "Exit") Exit();
}

void Repeat::Exit() {
    _isExit = true;
    // During the first pass there is no jump: the region plays to its end, and `OnDisable` cleans
    // up instead of rewinding.
    if (!_repeat || !_director) return;
    DoSmooth();
    _disposeDelay = 0.6f;
    Log::Info("end time {}", _endTime);
    // An end at 20 gives 19.6, so the last 0.4 s of the region still play. `OnDisable` then starts
    // `Cleanup`, which waits 0.6 s before the dialogues come back.
    _director->SetTime(_endTime - 0.4);
}

void Repeat::DoSmooth() {
    if (_camCopy && _vCam) _camCopy->Priority = _vCam->Priority + 1;
    if (_director) story::SmoothPuppets(*_director);
}

void Repeat::ToggleDialogues(bool on) {
    if (!DisableDialogues || !_director) return;
    for (Dialogue* dialogue : _director->Owner().GetAllInChildren<Dialogue>(Inactive::Include))
        dialogue->SetEnabled(on);
}

// Runs under the component, which outlives the region's switching off.
Task<> Repeat::Cleanup() {
    _repeat = false;
    if (_camCopy) Destroy(_camCopy->Owner());
    _camCopy = {};
    if (_disposeDelay != 0) co_await Delay(_disposeDelay);
    ToggleDialogues(true);
}

} // namespace greenhold
