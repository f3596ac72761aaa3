/*
 * Plays layers of clips on a rig and on the plain objects that tracks name. Each animation phase
 * advances the layers, hands root motion to a redirect's target, applies the pose and then fires
 * the events passed. Objects are bound by path once per clip and remembered with their rest
 * placement, from which later poses are worked out. Subclasses choose the clips by filling the
 * shared layers and hooking in before and after the step.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/Rig.h"
#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

void SetField(Object& object, const FieldName& name, float number) {
    for (const auto& component : object.Components()) {
        const Component& candidate = *component;
        // The exact type is asked for, so a component of a derived class is passed over. The match
        // also means that the whole object's address, which the cast to void gives, is that of the
        // field's owner.
        if (typeid(candidate) != *name.Owner->Type) continue;
        Reader reader;
        name.Field->Read(number, name.Field->Locate(dynamic_cast<void*>(component.get())), reader);
    }
}

void ApplyCurves(const Track& track, float time, Object& object) {
    if (track.Active) object.SetActive(track.Active->Evaluate(time) >= 0.5f);
    for (const auto& [name, curve] : track.Fields) SetField(object, name, curve.Evaluate(time));
    for (const auto& [name, curve] : track.Morphs) {
        Renderer* renderer = object.Get<Renderer>();
        const int morph = renderer && renderer->Model ? renderer->Model->MorphIndex(name) : -1;
        if (morph >= 0) renderer->SetMorphWeight(morph, curve.Evaluate(time));
    }
}

} // namespace

REGISTER(RootMotionRedirect);

// An unknown name is added with no listeners, so one can subscribe before any clip has fired it.
// List elements stay where they are, so the reference outlasts later additions.
Event<>& Animation::On(std::string_view event) {
    const auto known = std::ranges::find(_events, event, &NamedEvent::first);
    return (known != _events.end() ? *known : _events.emplace_back(event, Event<>())).second;
}

void Animation::SetRig(Rig* rig) {
    // The old rig is let go only if it still points here, as another animation may have taken it
    // since.
    if (_rig && _rig->_animation == this) _rig->_animation = nullptr;
    _rig = rig;
    // Which paths are bones and which are objects depends on the rig, so every clip is bound
    // again.
    _boundClips.clear();
    if (rig) rig->_animation = this;
}

Rig* Animation::GetRig() {
    if (_rig) return _rig.Get();
    // A figure that has an animation of its own is left to it.
    Rig* rig = Owner().GetInChildren<Rig>();
    if (rig && &rig->Owner().GetInParents<Animation>()->Owner() == &Owner()) SetRig(rig);
    return _rig.Get();
}

// Layers are sampled from the lowest up, and each is handed the posture so far, so a later one can
// cover it or let it through.
Posture Animation::Sample(Clip::Target target) const {
    Posture posture;
    for (const PlaybackStack& layer : _layers) posture = layer.Sample(target, posture);
    return posture;
}

void Animation::OnEnable() {
    Frame::On(Phase::Animation).Subscribe(WhileEnabled(), [this] { Step(); });
}

void Animation::Apply() {
    for (const PlaybackStack& layer : _layers)
        if (const Playback* playback = layer.Current())
            for (const Playback::Share& share : playback->Clips) Bind(*share.Source);
    if (_rig) _rig->PlaceBones();
    for (Puppet& puppet : _puppets) Pose(puppet);
}

void Animation::Step() {
    BeforeStep();
    const float seconds = Speed * (UnscaledTime ? Time::UnscaledDelta() : Time::Delta());
    // A redirect is found only when there is a rig, so the uses of the rig below need no check of
    // their own.
    const RootMotionRedirect* redirect = Redirect();
    const Clip::Target root = redirect ? _rig->RootTarget() : 0;
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
        const Vec3 travel = _layers[layer].Advance(seconds, layer == 0 ? root : 0);
        // The travel is in the rig's own space. With a fourth component of 0 the matrix turns and
        // scales it but does not add the rig's position.
        if (Object* target = redirect ? redirect->Target.Get() : nullptr; target && travel != Vec3(0))
            target->SetPosition(target->Position() + Vec3(_rig->Owner().WorldMatrix() * Vec4(travel, 0)));
    }
    // The pose comes first, so that a shot leaves the muzzle from where the muzzle now is.
    Apply();
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) FireEvents(layer);
    if (IsActiveAndEnabled()) AfterStep();
}

// A listener may replace the clip, so the layer is asked anew for each event.
void Animation::FireEvents(std::size_t layer) {
    // A listener may also disable the component, and a subclass may then drop its layers, so both
    // are checked before each event.
    while (IsActiveAndEnabled() && layer < _layers.size()) {
        Playback* playback = _layers[layer].Current();
        const std::string* name = playback ? playback->TakeEvent() : nullptr;
        if (!name) return;
        OnEvent(*name);
        const auto event = std::ranges::find(_events, *name, &NamedEvent::first);
        if (event != _events.end()) event->second.Raise();
    }
}

const RootMotionRedirect* Animation::Redirect() const {
    if (!_rig) return nullptr;
    Object& owner = _rig->Owner();
    // The lookup is repeated only when the rig's object or its components change. Source and
    // target are compared on every call, since they can be set without a component being added or
    // removed.
    if (_found.On.Get() != &owner || _found.Changes != owner.ComponentChanges())
        _found = {owner, owner.ComponentChanges(), owner.Get<RootMotionRedirect>()};
    const RootMotionRedirect* redirect = _found.Redirect.Get();
    return redirect && redirect->Source.Get() == this && redirect->Target ? redirect : nullptr;
}

Vec3 Animation::CarriedOffset(Clip::Target root) const {
    return !_layers.empty() && Redirect() ? _layers.front().RootOffset(root) : Vec3(0);
}

void Animation::Bind(const Clip& clip) {
    if (std::ranges::find(_boundClips, &clip) != _boundClips.end()) return;
    // Finding the rig may call SetRig, which clears the bound clips, so this must come before the
    // clip is noted as bound.
    Rig* rig = GetRig();
    _boundClips.push_back(&clip);
    for (const auto& [path, track] : clip.Tracks) {
        if (rig && rig->HasBone(path)) continue;
        Object* object = path == "." ? &Owner() : Owner().Find(path);
        // An object already known keeps its first rest placement. After Refind it may be in the
        // middle of a clip, and a placement taken then would add the animation to itself.
        if (!object || std::ranges::find(_puppets, Ref<Object>(object), &Puppet::Moved) != _puppets.end()) continue;
        _puppets.push_back({path,
                            Clip::TargetOf(path),
                            object,
                            {object->LocalPosition(), object->LocalRotation(), object->LocalScale()}});
    }
}

void Animation::Pose(Puppet& puppet) {
    Object* object = puppet.Moved.Get();
    if (!object) return;

    // Only what the clips change is written, and a move is added to wherever a layout has put the object since.
    const Posture posture = Sample(puppet.Target);
    const Posture shown = std::exchange(puppet.Shown, posture);
    const Placement placement = puppet.Rest.In(posture);
    // If the clip's move goes from 1 to 3 along an axis, 2 is added to the present position. Turn
    // and scale are instead set outright from the rest placement.
    if (posture.Move != shown.Move) object->SetLocalPosition(object->LocalPosition() + posture.Move - shown.Move);
    if (posture.Turn != shown.Turn) object->SetLocalRotation(placement.Rotation);
    if (posture.Scale != shown.Scale) object->SetLocalScale(placement.Scale);

    // Curves are not blended: each layer applies those of its leading clip, so where two layers
    // drive the same field the later one wins.
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
        const Playback* playback = _layers[layer].Current();
        const Clip* clip = playback ? playback->Leader() : nullptr;
        if (const Track* track = clip ? clip->Tracks.Find(puppet.Path) : nullptr)
            ApplyCurves(*track, clip->PhaseAt(static_cast<float>(playback->Progress)), *object);
    }
}

} // namespace greenhold
