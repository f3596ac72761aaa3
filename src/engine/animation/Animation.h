#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/animation/Playback.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace greenhold {

class Rig;
class RootMotionRedirect;

// What the clip player and the animator share: layers of clips that advance in the frame's animation step, fire their
// events whether or not anything is drawn, and move a rig and the objects that their tracks name.
class Animation : public Component {
public:
    // Raised whenever a playing clip passes an event of that name: once for each pass, however long the frame, and
    // never once the clip has been replaced.
    Event<>& On(std::string_view event);

    // Plays on another skin from now on. Until this is called it is the first rig on or under the object, if any.
    void SetRig(Rig* rig);
    Rig* GetRig();

    Posture Sample(Clip::Target target) const;
    // Looks again for the objects that the clips name, as one has been made since they were first played.
    void Refind() { _boundClips.clear(); }

    float Speed = 1;
    // Keeps playing while the game is paused, as a window must.
    bool UnscaledTime = false;

protected:
    void OnEnable() override;

    // Shows the present pose at once, rather than at the next step.
    void Apply();

    virtual void BeforeStep() {}
    virtual void OnEvent(const std::string&) {}
    virtual void AfterStep() {}

    std::vector<PlaybackStack> _layers;

private:
    friend Rig;

    // An object that a track names, and where it was before any clip had moved it.
    struct Puppet {
        std::string Path;
        Clip::Target Target;
        Ref<Object> Moved;
        Placement Rest;
        Posture Shown;
    };
    using NamedEvent = std::pair<std::string, Event<>>;

    void Step();
    void FireEvents(std::size_t layer);
    void Bind(const Clip& clip);
    void Pose(Puppet& puppet);
    // The one on its rig's object that takes this animation's root motion, if any.
    const RootMotionRedirect* Redirect() const;
    // What the rig's top bone leaves out of its pose, since the figure carries it.
    Vec3 CarriedOffset(Clip::Target root) const;

    Ref<Rig> _rig;
    // The rig object's redirect as last looked up, kept while that object's components stay the same.
    struct FoundRedirect {
        Ref<Object> On;
        std::uint32_t Changes = 0;
        Ref<RootMotionRedirect> Redirect;
    };
    mutable FoundRedirect _found;
    std::vector<const Clip*> _boundClips;
    // Lists, because a listener or an object that is switched on may add to them while they are in use.
    std::list<Puppet> _puppets;
    std::list<NamedEvent> _events;

    DESCRIBE(Animation, (Component), Speed, UnscaledTime);
};

// On the object of a rig: what the root-motion clips of `Source` do to the rig's top bone along the ground moves
// `Target` instead, so that a figure that a clip walks off goes with it, and its shadow and colliders too. Only the
// lowest layer moves it; the bone keeps its height and turn.
class RootMotionRedirect : public Component {
public:
    Ref<Animation> Source;
    Ref<Object> Target;

    DESCRIBE(RootMotionRedirect, (Component), Source, Target);
};

} // namespace greenhold
