#pragma once

#include "game/core/utility/Ranges.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

class LocationSurvivors;

struct MaskLevelData {
    Template* Prefab = nullptr;
    int UnlockedByEstateLevel = 0;

    DESCRIBE(MaskLevelData, (), Prefab, UnlockedByEstateLevel);
};

struct MasksSettings : Asset {
    std::vector<MaskLevelData> Masks;
    greenhold::EstateGroup EstateGroup = EstateGroup::RESPIRATOR;
    std::vector<SurvivorData*> DontUseMasks;
    // Always wears the last mask.
    SurvivorData* Zezeziv = nullptr;

    DESCRIBE(MasksSettings, (Asset), Masks, EstateGroup, DontUseMasks, Zezeziv);
};

// Puts a mask on whoever leaves the green, and takes it off again. Owned by the settlement context.
class Masks : public Service {
public:
    Masks(const MasksSettings& settings, LocationSurvivors& survivors, LevelEstates& levelEstates,
          VFXFactory& vfxFactory);

    // Null for one who wears none.
    Template* GetMaskPrefab(const InGameSurvivor& survivor) const;

private:
    void Apply(InGameSurvivor& survivor);

    const MasksSettings& _settings;
    LevelEstates& _levelEstates;
    VFXFactory& _vfxFactory;
};

// Lets a resting survivor say one of its phrases now and then.
class MessageBubblesActivator : public Component {
public:
    void Inject(ChatBubblesFactory& factory, InGameSurvivor& survivor);

    void TryShow();
    void TryHide();

private:
    Task<> Chatter();
    Task<> Say(std::string phrase);

    FloatRange _showDelay;
    int _activeDuration = 3;
    float _offsetHeightDivider = 1;

    ChatBubblesFactory* _factory = nullptr;
    InGameSurvivor* _survivor = nullptr;
    Ref<ChatBubble> _chatBubble;
    Scope _chattering{this};

    DESCRIBE(MessageBubblesActivator, (Component), _showDelay, _activeDuration, _offsetHeightDivider);
};

} // namespace greenhold::settlement
