#pragma once

#include "game/presentation/windows/Window.h"
#include "game/settlement/deliveries/DeliveryBox.h"

namespace greenhold::settlement {

// What `WindowKey::ChestRewardPopup` is opened with.
struct ChestWithRewardContent : WindowContent {
    explicit ChestWithRewardContent(DeliveryBox& box) : Box(box) {}

    Ref<DeliveryBox> Box;
};

} // namespace greenhold::settlement
