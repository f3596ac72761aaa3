#pragma once

#include "engine/scene/Component.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {
class InWorldIndicator;
class InWorldIndicatorsFactory;
class ParticleSystem;
class Renderer;
class Storages;
class SuppliesSettings;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;
class WaterConverter;

// The purifier's two tanks, and the marker over them by which the player collects the water.
class WaterConverterView : public Component, public ISuppliesAddSource {
public:
    void Inject(WaterConverter& waterConverter, Storages& storages, InWorldIndicatorsFactory& indicators,
                const SuppliesSettings& suppliesSettings, ConstructionSite& constructionSite);

    // Null before its first frame.
    InWorldIndicator* Indicator() const;

    bool IsSuppliesSourceUI() const override { return false; }
    Vec3 StartPosition() const override;

private:
    void OnStart() override;
    void OnDestroy() override;

    void OnDirtyChanged(const ISuppliesSource& tank);
    void OnPurificatedChanged(const ISuppliesSource& tank);
    void OnIndicatorSelected();
    // Also ends a pulsation.
    void SetIndicatorScale(float scale);

    // The first morph of each is how full it is.
    Ref<Renderer> _waterTankMesh;
    Ref<Renderer> _dirtyTankMesh;
    Ref<ParticleSystem> _dirtyWaterParticle;

    WaterConverter* _waterConverter = nullptr;
    Storages* _storages = nullptr;
    const SuppliesSettings* _suppliesSettings = nullptr;
    ConstructionSite* _constructionSite = nullptr;
    Ref<InWorldIndicatorsFactory> _indicators;
    Ref<InWorldIndicator> _indicator;

    DESCRIBE(WaterConverterView, (Component), _waterTankMesh, _dirtyTankMesh, _dirtyWaterParticle);
};

} // namespace greenhold::settlement
