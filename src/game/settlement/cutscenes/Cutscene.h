#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"

namespace greenhold {
class Puppet;
}

namespace greenhold::settlement {

class CharacterSkinController;
class InGameSurvivor;
class LocationSurvivors;
class Masks;
class WorkerToBuildingAssignator;

// A story scene of the settlement: the root of a timeline, with puppets that wear the looks of the location's own
// survivors. Made asleep by the launcher, it plays once when woken and is destroyed after. Owned by the launcher's
// object.
class Cutscene : public Component {
public:
    void Inject(LocationSurvivors& survivors, WorkerToBuildingAssignator& assignator, Masks& masks);

    // Ends with the timeline.
    virtual Task<> Play();
    void ReturnCharactersToInitialPositions();
    void Dispose();
    void CheckContent() const override;

    float LaunchDelay = 0;
    bool ReturnCameraToInitialInstant = false;
    bool HideGameTutorials = false;
    bool NeedDisableSurvivours = true;
    bool SaveCameraPosition = false;
    bool ChangeCameraDistance = false;
    float CameraDistance = 0;
    bool NeedReturnCharactersBack = false;

protected:
    bool AreSkinsLoaded() const;

    LocationSurvivors* _survivors = nullptr;

private:
    struct Pose {
        Vec3 Position;
        Quat Rotation;
    };
    // A survivor that plays in the cutscene, in the order of the puppets.
    struct Cast {
        Ref<InGameSurvivor> Survivor;
        // The copies of its skin on its puppets.
        std::vector<Ref<Object>> Skins;
        std::optional<Pose> Initial;
        // Hears its skin change until the cutscene is disposed of.
        std::unique_ptr<Scope> Listening;
    };

    void InitCharacters();
    InGameSurvivor* CastFor(const Puppet& puppet) const;
    void SetSkin(CharacterSkinController& controller, Puppet& puppet, InGameSurvivor& survivor);
    void OnSkinChanged(InGameSurvivor& survivor);
    void SetSurvivoursToPosition();

    WorkerToBuildingAssignator* _assignator = nullptr;
    Masks* _masks = nullptr;

    Cast& CastOf(InGameSurvivor& survivor);

    std::deque<Cast> _cast;

    DESCRIBE(Cutscene, (Component), LaunchDelay, ReturnCameraToInitialInstant, HideGameTutorials, NeedDisableSurvivours,
             SaveCameraPosition, ChangeCameraDistance, CameraDistance, NeedReturnCharactersBack);
};

} // namespace greenhold::settlement
