#pragma once

#include <optional>
#include <vector>

#include "engine/base/CallbackPool.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class SuppliesSettings;

// A supply's picture and an amount of it.
class SupplyItemUIView : public Component {
public:
    void Validate() const;

    Ref<Text> Label;
    Ref<Image> Icon;

    DESCRIBE(SupplyItemUIView, (Component), Label, Icon);
};

// The views that all the windows of the main canvas share.
class CommonUIPool : public Component {
public:
    SupplyItemUIView& GetSupplyItem(Object& container);
    void ReleaseSupplyItem(SupplyItemUIView& view);
    void Validate() const;

private:
    TemplateOf<SupplyItemUIView> _supplyItemTemplate;
    std::optional<CallbackPool<Ref<SupplyItemUIView>>> _supplyItemPool;

    DESCRIBE(CommonUIPool, (Component), _supplyItemTemplate);
};

// A price: one view from the common pool for each supply, laid out by the layout on its object.
class SuppliesBlock : public Component {
public:
    void Inject(CommonUIPool& commonUIPool, const SuppliesSettings& settings);

    void Set(const SuppliesAmountSDictionary& items, float priceFactor = 1);
    void Dispose();
    const std::vector<Ref<SupplyItemUIView>>& Views() const { return _views; }

private:
    CommonUIPool* _commonUIPool = nullptr;
    const SuppliesSettings* _settings = nullptr;
    std::vector<Ref<SupplyItemUIView>> _views;

    DESCRIBE(SuppliesBlock, (Component));
};

} // namespace greenhold
