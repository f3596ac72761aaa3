/*
 * Shows a set of supply amounts as a row of pooled views. SuppliesBlock::Set first gives back the
 * views of the last call, then borrows one for each entry from CommonUIPool and fills it in.
 * Inject has to come before the first Set.
 */
#include "game/economy/supplies/SuppliesBlock.h"

#include "game/core/utility/TemplatePool.h"
#include "game/economy/supplies/SuppliesSettings.h"

namespace greenhold {

REGISTER(SupplyItemUIView);
REGISTER(CommonUIPool);
REGISTER(SuppliesBlock);

void SupplyItemUIView::Validate() const {
    if (!Label || !Icon) throw Error("A supply's view needs a label and an icon");
}

void CommonUIPool::Validate() const {
    if (!_supplyItemTemplate) throw Error("'supplyItemTemplate' is missing");
}

SupplyItemUIView& CommonUIPool::GetSupplyItem(Object& container) {
    // Made on the first request, with the pool's own object as the second argument.
    if (!_supplyItemPool) _supplyItemPool = MakeTemplatePool(_supplyItemTemplate, Owner());
    SupplyItemUIView& view = *_supplyItemPool->Take();
    // The container may be in a window that is scaled to nothing, where there is no world pose to keep.
    view.Owner().SetParent(&container, Keep::LocalPose);
    view.Owner().SetLocalScale(1);
    return view;
}

void CommonUIPool::ReleaseSupplyItem(SupplyItemUIView& view) {
    // Only views from GetSupplyItem may come here, as the pool doesn't exist before the first of
    // them.
    _supplyItemPool->Return(view);
    view.Owner().SetParent(&Owner(), Keep::LocalPose);
}

void SuppliesBlock::Inject(CommonUIPool& commonUIPool, const SuppliesSettings& settings) {
    _commonUIPool = &commonUIPool;
    _settings = &settings;
}

void SuppliesBlock::Set(const SuppliesAmountSDictionary& items, float priceFactor) {
    Dispose();
    for (const auto& [type, count] : items) {
        SupplyItemUIView& view = _commonUIPool->GetSupplyItem(Owner());
        // Only the label is rounded: a count of 7 at a factor of 0.9 is 6.3 and shows as 6.
        view.Label->SetText(std::to_string(RoundToInt(static_cast<float>(count) * priceFactor)));
        view.Icon->SetSprite(_settings->GetIcon(type));
        // A pooled view may arrive at any place among the children. The number of views so far, 0
        // for the first, puts them in the order of the items.
        view.Owner().SetSiblingIndex(static_cast<int>(_views.size()));
        _views.emplace_back(view);
    }
}

void SuppliesBlock::Dispose() {
    // The list is emptied up front, so a second Dispose does nothing. Views destroyed in the
    // meantime are skipped.
    for (const Ref<SupplyItemUIView>& view : std::exchange(_views, {}))
        if (view) _commonUIPool->ReleaseSupplyItem(*view);
}

} // namespace greenhold
