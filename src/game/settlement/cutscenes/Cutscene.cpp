/*
 * Plays a timeline in which puppets wear the looks of the location's survivors. Play waits for the
 * skins, clones them onto the puppets, runs the timeline and then moves the survivors to where
 * their copies ended. The cast list ties these steps together: for each survivor it holds the
 * copies, the subscription to skin changes and, if asked for, the starting pose.
 * ReturnCharactersToInitialPositions uses that pose to undo the move, and Dispose ends the
 * subscriptions.
 */
#include "game/settlement/cutscenes/Cutscene.h"

#include "engine/animation/Rig.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/actors/SkinParts.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/Masks.h"
#include "game/settlement/survivors/WorkerBehaviour.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"
#include "game/story/Puppet.h"

namespace greenhold::settlement {

REGISTER(Cutscene);

void Cutscene::Inject(LocationSurvivors& survivors, WorkerToBuildingAssignator& assignator, Masks& masks) {
    _survivors = &survivors;
    _assignator = &assignator;
    _masks = &masks;
}

// CastFor compares a puppet's data with the survivors' own data by address, so data of another
// type could never find a match.
void Cutscene::CheckContent() const {
    Owner().Require<TimelinePlayer>();
    for (const Puppet* puppet : Owner().GetAllInChildren<Puppet>(Inactive::Include)) {
        if (puppet->Owner().ChildCount() == 0) throw Error("puppet '{}' has no rig", puppet->Owner().Path());
        if (puppet->SpecificSurvivorData && !dynamic_cast<const SurvivorData*>(puppet->SpecificSurvivorData))
            throw Error("puppet '{}' asks for '{}', which is no survivor", puppet->Owner().Path(),
                        puppet->SpecificSurvivorData->Path());
    }
}

// A location with no survivors does not count as loaded, so Play keeps waiting until at least one
// is there.
bool Cutscene::AreSkinsLoaded() const {
    return _survivors->InGame.Count() > 0 && _survivors->IsAllSkinsLoaded();
}

Task<> Cutscene::Play() {
    co_await Until([this] { return AreSkinsLoaded(); });
    InitCharacters();
    Ref<TimelinePlayer> player = &Owner().Require<TimelinePlayer>();
    player->Play();
    // The Ref ends the wait if the player is destroyed in the middle of the timeline, as well as
    // when it stops.
    co_await While([player] { return player && player->IsPlaying(); });
    SetSurvivoursToPosition();
}

// Finds the survivor's entry or adds one, so a survivor that plays several puppets has a single
// entry with several copies.
Cutscene::Cast& Cutscene::CastOf(InGameSurvivor& survivor) {
    for (Cast& cast : _cast)
        if (cast.Survivor.Get() == &survivor) return cast;
    return _cast.emplace_back(Cast{&survivor, {}, {}, {}});
}

// Null means that the puppet keeps its own look. A puppet that isn't dynamic needs survivor data,
// and takes the first survivor of that kind. A dynamic one takes the survivor at its index: index
// 2 needs at least three survivors. If it also names data, the index must still be in range, but
// the kind decides who is taken.
InGameSurvivor* Cutscene::CastFor(const Puppet& puppet) const {
    const auto& inGame = _survivors->InGame;
    const auto ofKind = [&]() -> InGameSurvivor* {
        for (const Ref<InGameSurvivor>& survivor : inGame)
            if (survivor && &survivor->Soul().Data == puppet.SpecificSurvivorData) return survivor.Get();
        return nullptr;
    };
    if (!puppet.Dynamic) return puppet.SpecificSurvivorData ? ofKind() : nullptr;
    if (puppet.DynamicIndex < 0 || puppet.DynamicIndex >= inGame.Count()) return nullptr;
    return puppet.SpecificSurvivorData ? ofKind() : inGame[puppet.DynamicIndex].Get();
}

// A failure leaves the remaining puppets in their own looks; the cutscene plays all the same.
void Cutscene::InitCharacters() {
    try {
        for (Puppet* puppet : Owner().GetAllInChildren<Puppet>()) {
            InGameSurvivor* survivor = CastFor(*puppet);
            if (!survivor) continue;
            Cast& cast = CastOf(*survivor);
            // One subscription per survivor is enough, because OnSkinChanged goes through all of
            // its copies. A second would dress the same puppets twice for each change.
            if (!cast.Listening) {
                cast.Listening = std::make_unique<Scope>(this);
                survivor->SkinController().SkinChanged.Subscribe(cast.Listening.get(), [this, ref = Ref(survivor)] {
                    if (ref) OnSkinChanged(*ref);
                });
            }
            // The pose has to be taken before the timeline ends, as SetSurvivoursToPosition then
            // overwrites the survivor's position.
            if (NeedReturnCharactersBack)
                cast.Initial = Pose{survivor->Owner().Position(), survivor->Owner().Rotation()};
            SetSkin(survivor->SkinController(), *puppet, *survivor);
        }
    } catch (...) {
        Log::Exception(TypeId::Of<Cutscene>());
    }
}

// Clones the survivor's current skin under the puppet and records the copy in the cast, where
// OnSkinChanged and SetSurvivoursToPosition find it. Without a current skin the puppet stays as it
// is.
void Cutscene::SetSkin(CharacterSkinController& controller, Puppet& puppet, InGameSurvivor& survivor) {
    Skin* skin = controller.CurrentSkin();
    if (!skin) return;
    Object& copy = Clone(skin->Owner(), &puppet.Owner());
    copy.SetSiblingIndex(1);
    CastOf(survivor).Skins.emplace_back(&copy);
    // Attachers must point at the bones of the new copy, since on a skin change the old copy and
    // its bones are destroyed right after this call. Without a rig they get null.
    Rig* rig = copy.GetInChildren<Rig>(Inactive::Include);
    for (BoneAttacher* attacher : puppet.Owner().GetAllInChildren<BoneAttacher>(Inactive::Include))
        attacher->Bone = rig ? rig->Bone(attacher->BoneKey) : nullptr;
    if (puppet.UseGasMask && rig)
        if (Template* mask = _masks->GetMaskPrefab(survivor)) {
            auto& attachments = puppet.Owner().GetOrAdd<Attachments>();
            attachments.SetRig(*rig);
            Object& worn = attachments.Attach(*mask, "Head", "nose");
            if (auto* attachment = worn.Get<Attachment>()) attachment->CopyScale = true;
        }
    if (auto* shadow = puppet.Owner().Get<ShadowActions>()) shadow->ApplyAction(copy);
}

// The puppets that wore the old skin put on the new one.
void Cutscene::OnSkinChanged(InGameSurvivor& survivor) {
    Cast& cast = CastOf(survivor);
    // The list is emptied first because SetSkin appends the new copies to it; looping over the
    // list itself would mix old copies with new ones.
    const std::vector<Ref<Object>> old = std::exchange(cast.Skins, {});
    for (const Ref<Object>& copy : old) {
        if (!copy) continue;
        // The puppet is found through the old copy's parents, so this has to come before the copy
        // is destroyed.
        if (Puppet* puppet = copy->GetInParents<Puppet>()) SetSkin(survivor.SkinController(), *puppet, survivor);
        Destroy(*copy);
    }
}

// Each survivor stands where its last shown copy ended.
void Cutscene::SetSurvivoursToPosition() {
    for (const Cast& cast : _cast) {
        if (!cast.Survivor) continue;
        // Inactive copies are skipped, and a later active copy overrides an earlier one. A
        // survivor with no active copy stays where it is.
        for (const Ref<Object>& copy : cast.Skins)
            if (copy && copy->IsActiveInHierarchy()) {
                cast.Survivor->Owner().SetPosition(copy->Position());
                cast.Survivor->Owner().SetRotation(copy->Rotation());
            }
    }
}

// Does nothing for survivors without a recorded pose. Each one is first released from its building
// and its behaviour reset, and only then moved, so that the old assignment no longer applies when
// it stands in its initial place.
void Cutscene::ReturnCharactersToInitialPositions() {
    if (!NeedReturnCharactersBack) return;
    for (const Cast& cast : _cast) {
        if (!cast.Survivor || !cast.Initial) continue;
        _assignator->RemoveWorkerFromAllBuildings(cast.Survivor->Soul());
        if (auto* behaviour = cast.Survivor->Owner().Get<WorkerBehaviour>()) behaviour->Reset();
        cast.Survivor->Owner().SetPosition(cast.Initial->Position);
        cast.Survivor->Owner().SetRotation(cast.Initial->Rotation);
    }
}

void Cutscene::Dispose() {
    // Each revert has its own try block, so one that fails is logged and the rest are still
    // reverted.
    for (ShadowActions* shadow : Owner().GetAllInChildren<ShadowActions>(Inactive::Include)) {
        try {
            shadow->RevertAction();
        } catch (const std::exception& error) {
            Log::Warning("ShadowAction revert failed: {}", error.what());
        }
    }
    // Ending the subscriptions stops later skin changes from cloning new copies onto the puppets.
    for (Cast& cast : _cast) cast.Listening.reset();
}

} // namespace greenhold::settlement
