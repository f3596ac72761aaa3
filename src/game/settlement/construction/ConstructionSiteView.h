#pragma once

#include "engine/assets/Asset.h"
#include "engine/tween/Tween.h"
#include "game/economy/supplies/StorageView.h"

namespace greenhold {
class ParticleSystem;
}

namespace greenhold::settlement {

class ConstructionSite;

// Swallows the items that are delivered to a site.
class ConstructionSiteStorageView : public StorageView {
public:
    void Inject(SuppliesTransitor& transitor) { _transitor = &transitor; }

    Task<> Put(Ref<SupplyView> item, Scope* flight) override;
    // Throws: nothing is ever taken out of a site.
    SupplyView* TryGetLast() override;

private:
    SuppliesTransitor* _transitor = nullptr;

    DESCRIBE(ConstructionSiteStorageView, (StorageView));
};

struct ConstructionAreaAnimatorSettings : Asset {
    float DropDuration = 0.5f;
    float ScaleDuration = 0.3f;
    Easing ScaleCurve;
    float FadeScaleDuration = 0.8f;

    DESCRIBE(ConstructionAreaAnimatorSettings, (Asset), DropDuration, ScaleDuration, ScaleCurve, FadeScaleDuration);
};

// Drops the children of its object out of the sky, one after the other. A child with "-ignore" in its name stays as it
// is, and one with "-yscale" lands squashed rather than small.
class ConstructionAreaAnimator : public Component {
public:
    Task<> Play();
    // Shrinks the pieces away; the next `Play` brings them back.
    Task<> PlayRemove();
    void Reset();
    void ToggleDust(bool shown);

    void Validate() const;

private:
    struct TransformData {
        Ref<Object> Piece;
        Vec3 DefaultPosition;
        Vec3 DefaultScale;
    };

    const std::vector<TransformData>& Defaults();

    ConstructionAreaAnimatorSettings* _settings = nullptr;
    Ref<ParticleSystem> _doneFX;
    Ref<Object> _dust;
    std::vector<TransformData> _defaults;
    bool _isDirty = false;

    DESCRIBE(ConstructionAreaAnimator, (Component), _settings, _doneFX, _dust);
};

// What stands where something is being built, beside a `ConstructionAreaAnimator`.
class ConstructionSiteView : public Component {
public:
    void PlayStart();
    // Where the tables float, above its object.
    float Height() const { return _height.value_or(0); }

    void CheckContent() const override;

    Ref<ConstructionSiteStorageView> SuppliesContainer;

private:
    void OnCreate() override;

    // Without one, that of its models.
    std::optional<float> _height;

    DESCRIBE(ConstructionSiteView, (Component), SuppliesContainer, _height);
};

// Where the estates without a place of their own are made. One to a settlement.
class Workbench : public Component {
public:
    void Inject(ConstructionSite& site);

    Ref<settlement::ConstructionSiteView> ConstructionSiteView;

private:
    DESCRIBE(Workbench, (Component), ConstructionSiteView);
};

} // namespace greenhold::settlement
