#include "game/battle/levels/SkyboxSwitcher.h"

namespace greenhold::battle {

REGISTER(SkyBox);
REGISTER(SkyBoxesCollection);

void SkyboxSwitcher::Initialize() {
    Load();
    Next();
    Apply();
}

void SkyboxSwitcher::Load() {
    _currentSkyboxIndex = _saves.Load(SkyboxKey, 0);
}

void SkyboxSwitcher::Next() {
    if (_skyBoxes.SkyBoxes.empty()) throw Error("There is no sky to show");
    const int count = static_cast<int>(_skyBoxes.SkyBoxes.size());
    // A save from a game with more skies may hold a larger or a damaged index.
    _currentSkyboxIndex = ((_currentSkyboxIndex + 1) % count + count) % count;
    _saves.Save(SkyboxKey, _currentSkyboxIndex);
}

void SkyboxSwitcher::Apply() {
    static_cast<Daylight&>(_sun) = *_skyBoxes.SkyBoxes.at(_currentSkyboxIndex);
}

} // namespace greenhold::battle
