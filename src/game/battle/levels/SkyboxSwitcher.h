/*
 * Declares the skies and the service that puts one of them on the sun. Its start runs in a fixed
 * order: the saved index is read, stepped and saved again, and then used to copy that sky's
 * daylight.
 */
#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/Stage.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold::battle {

struct SkyBox : Asset, Daylight {
    DESCRIBE(SkyBox, (Asset, Daylight));
};

struct SkyBoxesCollection : Asset {
    void Validate() const {
        if (SkyBoxes.empty()) throw Error("it needs a sky");
    }

    std::vector<SkyBox*> SkyBoxes;

    DESCRIBE(SkyBoxesCollection, (Asset), SkyBoxes);
};

// Shows the next sky each time a battle starts, remembering the last one across games.
class SkyboxSwitcher : public Service, public IInitializable {
public:
    static constexpr const char* SkyboxKey = "CurrentSkyBoxIndex";

    SkyboxSwitcher(const SkyBoxesCollection& skyBoxes, Sun& sun, ISaveLoad& saves)
        : _skyBoxes(skyBoxes), _sun(sun), _saves(saves) {}

    void Initialize() override;
    int CurrentSkyboxIndex() const { return _currentSkyboxIndex; }

private:
    void Load();
    void Next();
    void Apply();

    // Zero until Load fills it; from Next on it lies between 0 and the number of skies less one.
    int _currentSkyboxIndex = 0;
    const SkyBoxesCollection& _skyBoxes;
    Sun& _sun;
    ISaveLoad& _saves;
};

} // namespace greenhold::battle
