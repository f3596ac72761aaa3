/*
 * Declares the indicator that follows a storage's count; Inject must run before SetSupply, which
 * takes the icon from the settings kept there.
 */
#pragma once

#include "engine/ui/Text.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/presentation/widgets/InWorldIndicator.h"

namespace greenhold {

class Storage;
class SuppliesSettings;

// Shows how much a storage holds, and turns grey while it is empty.
class InWorldSupplyIndicator : public InWorldIndicator {
public:
    void Inject(CameraController& camera, const SuppliesSettings& settings);
    void Validate() const;
    void SetSupply(SupplyType type, Storage& storage);

private:
    void UpdateCount(int count);

    Ref<Text> _countLabel;
    std::vector<Ref<Graphic>> _grayscaleEffect;
    Colour _grayscaleLabelColor;
    // The label's own colour, read in Inject and put back when the count rises above zero.
    Colour _normalLabelColor;
    const SuppliesSettings* _settings = nullptr;

    DESCRIBE(InWorldSupplyIndicator, (InWorldIndicator), _countLabel, _grayscaleEffect, _grayscaleLabelColor);
};

} // namespace greenhold
