/*
 * Binds the widget to a storage. SetSupply listens for changes while the widget is lent and draws
 * the present count at once, since the event tells only of later changes.
 */
#include "game/economy/supplies/InWorldSupplyIndicator.h"

#include "game/economy/supplies/Storage.h"
#include "game/economy/supplies/SuppliesSettings.h"

namespace greenhold {

REGISTER(InWorldSupplyIndicator);

void InWorldSupplyIndicator::Inject(CameraController& camera, const SuppliesSettings& settings) {
    InWorldIndicator::Inject(camera);
    _settings = &settings;
    // Read before any count is drawn, as UpdateCount recolours the label.
    _normalLabelColor = _countLabel->GetColour();
}

void InWorldSupplyIndicator::Validate() const {
    InWorldIndicator::Validate();
    if (!_countLabel) throw Error("'countLabel' is missing");
}

void InWorldSupplyIndicator::SetSupply(SupplyType type, Storage& storage) {
    storage.Changed.Subscribe(WhileLent(), [this](const ISuppliesSource& changed) { UpdateCount(changed.Count()); });
    SetIcon(_settings->GetIcon(type));
    UpdateCount(storage.Count());
}

void InWorldSupplyIndicator::UpdateCount(int count) {
    _countLabel->SetText("x{0}", count);
    // Storage::Remove can leave a count below zero, which is shown grey like an empty one.
    _countLabel->SetColour(count > 0 ? _normalLabelColor : _grayscaleLabelColor);
    for (const Ref<Graphic>& graphic : _grayscaleEffect) graphic->Greyed = count <= 0;
}

} // namespace greenhold
