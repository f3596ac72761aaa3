#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/supplies/SuppliesBlock.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

// The estate's title in this location, with its group's number where the text leaves room for one: "House 2".
std::string DisplayTitle(const LevelEstates& estates, const Estate& estate);

// A cell of the build menu. It shows a price, or what must be built first, or that nothing is left to build.
class CraftWindowItem : public Component {
public:
    void SetData(const LevelEstates& estates, ConstructableEstateRecord& record, float priceFactor, bool isComplete);
    Rect& CraftButtonRect() const { return _craftButton->GetRect(); }

    Event<ConstructableEstateRecord&> BuildClicked;
    // With the first estate that is missing.
    Event<const Estate&> MoveToClicked;
    Event<ConstructableEstateRecord&> CheatClicked;

private:
    struct Requirement {
        Ref<Object> Block;
        Ref<Image> Icon;
        Ref<Text> Label;

        DESCRIBE(Requirement, (), Block, Icon, Label);
    };

    void OnCreate() override;
    void SetRequirements(const std::vector<Estate*>& unmet);
    Colour ColourFor(const Estate& estate) const;

    Ref<Image> _icon;
    Ref<Text> _nameLabel;
    Ref<Text> _descriptionLabel;
    Ref<Text> _lvlLabel;
    Ref<Object> _lockTitleIcon;
    Ref<Button> _craftButton;
    Ref<Button> _moveToButton;
    // Shown in developer mode.
    Ref<Button> _cheatButton;
    Ref<SuppliesBlock> _suppliesBlock;
    Ref<Object> _requirementsBlock;
    Ref<Object> _maxLevelLabel;
    std::vector<Ref<Graphic>> _mainColorTarget;
    Colour _normalColor;
    Colour _maxLevelColor;
    Colour _lockedColor;
    Colour _carPartColor;
    std::vector<Requirement> _requirements;

    const LevelEstates* _estates = nullptr;
    ConstructableEstateRecord* _record = nullptr;
    // Null unless the entry is locked.
    const Estate* _leadRequirement = nullptr;

    DESCRIBE(CraftWindowItem, (Component), _icon, _nameLabel, _descriptionLabel, _lvlLabel, _lockTitleIcon,
             _craftButton, _moveToButton, _cheatButton, _suppliesBlock, _requirementsBlock, _maxLevelLabel,
             _mainColorTarget, _normalColor, _maxLevelColor, _lockedColor, _carPartColor, _requirements);
};

} // namespace greenhold::settlement
