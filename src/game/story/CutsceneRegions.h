#pragma once

#include "engine/async/Task.h"
#include "engine/render/VirtualCamera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"

namespace greenhold {

class ContinueFlag;

namespace story {
// Every puppet of the cutscene eases over the jump that the timeline is about to make.
void SmoothPuppets(TimelinePlayer& player);
// A still copy of the cutscene's camera, under the same parent, that holds the view while a region repeats.
Ref<VirtualCamera> CopyCamera(VirtualCamera& camera);
} // namespace story

// A clip of a custom track where the story waits for the player. The track's object carries the `ContinueFlag` that
// says when to go on: met inside the clip, the timeline jumps just past the clip; unmet at its end, a clip that
// repeats plays again with the view held still, and one that does not simply plays through.
class SkipArea : public TimelineClip {
public:
    bool Repeat = false;

private:
    void OnClipStart(const TimelineClipContext& context) override;
    void OnClipFrame(const TimelineClipContext& context) override;
    void OnClipStop(const TimelineClipContext& context) override;
    ContinueFlag* FlagOf(const TimelineClipContext& context);
    void HoldCamera(TimelinePlayer& player);

    Ref<ContinueFlag> _continueFlag;
    Ref<VirtualCamera> _vCam;
    // Stays for the rest of the cutscene once made.
    Ref<VirtualCamera> _camCopy;
    double _startTime = 0;

    DESCRIBE(SkipArea, (TimelineClip), Repeat);
};

// A region of the timeline, switched on by an activation track, that plays again each time it ends until `Exit`, when
// the story goes on from just before the region's end. The view holds still while it repeats. A signal or a button
// calls `Exit`.
class Repeat : public Component, public ITimelineSignalReceiver, public IButtonListener {
public:
    void Exit();

    bool DisableDialogues = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnSignal(const std::string& name) override;
    void OnButtonClicked() override { Exit(); }
    void DoSmooth();
    void ToggleDialogues(bool on);
    Task<> Cleanup();

    Ref<TimelinePlayer> _director;
    Ref<VirtualCamera> _vCam;
    Ref<VirtualCamera> _camCopy;
    bool _repeat = false;
    bool _isExit = false;
    double _time = 0;
    double _endTime = 0;
    float _disposeDelay = 0;

    DESCRIBE(Repeat, (Component), DisableDialogues);
};

} // namespace greenhold
