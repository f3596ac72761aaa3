#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/settlement/construction/BuildingWindow.h"
#include "game/settlement/construction/WorkType.h"

namespace greenhold {
class Container;
class Storage;
class Storages;
class SuppliesSettings;
} // namespace greenhold

namespace greenhold::settlement {

class AddWorkerComponent;
class ManufactoryBuilding;

struct SawmillWindowContent : BuildingWindowContent {
    int BenchIndex = 0;
};

// Names the bench that a tap on its object selects. For one that is not built, the window picks the least upgraded.
class SawmillContentProvider : public SpecificWindowContentProvider {
public:
    std::shared_ptr<WindowContent> GetContent() override;
    // Not while the mill is still rising from its site or is being placed: it has no benches yet.
    bool CanOpen() const override;
    // The one that its mill's settings name.
    std::optional<WindowKey> Window() const override;

private:
    int _benchIndex = 0;

    DESCRIBE(SawmillContentProvider, (SpecificWindowContentProvider), _benchIndex);
};

// What a mill makes and who works there, and one of its benches, which blinks in the world and takes gems.
class ManufactoryWindow : public BuildingWindow {
public:
    void Inject(Container& container, Storages& storages, const SuppliesSettings& suppliesSettings);

private:
    struct HighlightedMesh {
        Ref<Renderer> Mesh;
        Colour Emission;
    };

    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    int GetBuiltBenchIndexWithMinimalLevel() const;
    int GetUpgradeAvailableInvestment() const;
    void UpdateStats();
    void UpdateProductionTime();
    void UpdateBuildingType();
    void UpdatePrice();
    void ShowInvestment(int invested, int fullPrice);
    void OnUpgradeBenchClick();
    void TryShowNextBench();
    void HighlightSaw();
    void TurnOffHighlight();

    Ref<AddWorkerComponent> _addWorkerComponent;
    Ref<Text> _buildingName;
    Ref<Text> _consumeName;
    Ref<Image> _consumeTypeIcon;
    Ref<Text> _produceName;
    Ref<Image> _produceTypeIcon;
    Ref<Text> _rawCount;
    Ref<Text> _time;
    Ref<Text> _resultCount;
    Ref<Text> _conveyorSpeedTime;
    Ref<Image> _conveyorImage;
    Ref<Text> _conveyorLevel;
    Ref<Button> _upgradeBenchButton;
    Ref<Text> _upgradeBenchPrice;
    Ref<Object> _levelLockedButton;
    Ref<Text> _levelLockedLabel;
    Ref<Object> _investmentBarContainer;
    Ref<Graphic> _investmentBar;
    Ref<Text> _investmentLabel;
    // The benches' pictures by their level, for each kind of mill.

    Ref<ManufactoryBuilding> _sawmill;
    int _benchIndex = 0;
    Storage* _gems = nullptr;
    const SuppliesSettings* _suppliesSettings = nullptr;
    Tween _investmentTween;
    Tween _blinkTween;
    std::vector<HighlightedMesh> _highlightMeshes;
    Scope _open{this};

    DESCRIBE(ManufactoryWindow, (BuildingWindow), _addWorkerComponent, _buildingName, _consumeName, _consumeTypeIcon,
             _produceName, _produceTypeIcon, _rawCount, _time, _resultCount, _conveyorSpeedTime, _conveyorImage,
             _conveyorLevel, _upgradeBenchButton, _upgradeBenchPrice, _levelLockedButton, _levelLockedLabel,
             _investmentBarContainer, _investmentBar, _investmentLabel);
};

} // namespace greenhold::settlement
