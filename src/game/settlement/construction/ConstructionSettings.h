#pragma once

#include "engine/assets/Colour.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/core/utility/ModValue.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {
class AudioSource;
class GameObserver;
class LevelEstates;
class RectangleShape;
} // namespace greenhold

namespace greenhold::settlement {

struct ConstructionSettings : Asset {
    void Validate() const;

    // Marks taken ground while a building is moved.
    TemplateOf<RectangleShape> WholePrefab;
    // The footprint under a moved building; its first child is a rectangle too.
    TemplateOf<RectangleShape> PlacegroundPrefab;
    Colour ValidPosition;
    Colour WrongPosition;
    TemplateOf<AudioSource> SoundPrefab;
    GameObserver* DisableCameraLookAtAfterConstructionCondition = nullptr;

    DESCRIBE(ConstructionSettings, (Asset), WholePrefab, PlacegroundPrefab, ValidPosition, WrongPosition, SoundPrefab,
             DisableCameraLookAtAfterConstructionCondition);
};

// What share of its catalogue price an estate costs. Each workbench level takes 2 % off, and other features may add
// modifiers of their own. Owned by the settlement's context.
class ConstructionPricesManager : public Service, public IInitializable {
public:
    explicit ConstructionPricesManager(LevelEstates& estates);

    void Initialize() override;

    float GetPriceModificator(const ConstructableEstateRecord& record) const;
    // The record's supplies at that share, with halves rounded to even.
    SuppliesAmountSDictionary GetPrice(const ConstructableEstateRecord& record) const;
    void UpdateWorkbenchDiscount() const { _workbenchDiscount.MarkDirty(); }

    ModValue BuildingsPrice{1};
    ModValue ToolsPrice{1};

private:
    LevelEstates& _estates;
    ValueModificator _workbenchDiscount;
};

} // namespace greenhold::settlement
