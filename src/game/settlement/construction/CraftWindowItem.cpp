/*
 * Fills one cell of the build menu from an estate record and turns its button clicks into events.
 * The owner calls SetData, which stores the estates and the record that the click handlers later
 * read, then derives the lock state from the unmet requirements. That state, held in the lead
 * requirement, decides whether the price and the build button show, which colour the cell takes
 * and where the move button leads.
 */
#include "game/settlement/construction/CraftWindowItem.h"

#include "engine/scene/Object.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/CraftWindow.h"

namespace greenhold::settlement {

// The number is whatever follows the first underscore of the group's name, if it is all digits:
// "House_2" gives "2". Without an underscore, find returns npos, npos + 1 wraps to 0, and the
// suffix is the whole name, which is no number, so the text gets an empty argument.
std::string DisplayTitle(const LevelEstates& estates, const Estate& estate) {
    const std::string group = fmt::format("{}", estate.Group());
    const std::string suffix = group.substr(group.find('_') + 1);
    const bool isNumber = suffix.find_first_not_of("0123456789") == std::string::npos;
    return Localize(estates.Title(estate), isNumber ? suffix : "");
}

void CraftWindowItem::SetData(const LevelEstates& estates, ConstructableEstateRecord& record, float priceFactor,
                              bool isComplete) {
    _estates = &estates;
    _record = &record;
    const Estate& estate = *record.Estate;
    _icon->SetSprite(estates.Icon(estate));
    _nameLabel->SetText(DisplayTitle(estates, estate));
    _descriptionLabel->SetText(Localize(estates.Description(estate)));
    _lvlLabel->SetText(Localize("level_short", estate.GetLevel()));

    // Must run before the lines below, since it sets the lead requirement that isOffered and
    // ColourFor read, and after _estates is set, which it uses for icons and titles. A complete
    // entry passes an empty list and so is never shown as locked.
    SetRequirements(isComplete ? std::vector<Estate*>() : estates.UnmetRequirements(record));
    const bool isOffered = !isComplete && !_leadRequirement;
    _maxLevelLabel->SetActive(isComplete);
    _craftButton->Owner().SetActive(isOffered);
    _cheatButton->Owner().SetActive(!isComplete && IsCheats::Enabled());
    _suppliesBlock->Owner().SetActive(isOffered);
    if (isOffered) _suppliesBlock->Set(record.Supplies, priceFactor);
    for (const Ref<Graphic>& target : _mainColorTarget) target->SetColour(ColourFor(estate));
}

void CraftWindowItem::OnCreate() {
    _craftButton->Clicked.Subscribe(this, [this] { BuildClicked.Raise(*_record); });
    _moveToButton->Clicked.Subscribe(this, [this] {
        if (_leadRequirement) MoveToClicked.Raise(*_leadRequirement);
    });
    _cheatButton->Clicked.Subscribe(this, [this] { CheatClicked.Raise(*_record); });
}

// Slots are fixed by content: with three slots and one unmet estate, the first is filled and the
// other two are hidden. Unmet estates beyond the last slot are not listed.
void CraftWindowItem::SetRequirements(const std::vector<Estate*>& unmet) {
    _leadRequirement = unmet.empty() ? nullptr : unmet.front();
    _moveToButton->Owner().SetActive(!unmet.empty());
    _lockTitleIcon->SetActive(!unmet.empty());
    _requirementsBlock->SetActive(!unmet.empty());
    for (std::size_t i = 0; i < _requirements.size(); ++i) {
        const Requirement& slot = _requirements[i];
        slot.Block->SetActive(i < unmet.size());
        if (i >= unmet.size()) continue;
        slot.Icon->SetSprite(_estates->Icon(*unmet[i]));
        // A requirement is a level of its building, which may stand already at a lower one. The first level goes
        // without saying.
        const Estate& needed = *unmet[i];
        slot.Label->SetText(needed.GetLevel() > 1
                                ? Localize("Craft_requirement", DisplayTitle(*_estates, needed), needed.GetLevel())
                                : DisplayTitle(*_estates, needed));
    }
}

// The order is the priority: a locked entry keeps the locked colour even for a special estate, and
// an obtained one hides the special colour too.
Colour CraftWindowItem::ColourFor(const Estate& estate) const {
    if (_leadRequirement) return _lockedColor;
    if (_estates->IsObtained(estate)) return _maxLevelColor;
    return estate.IsSpecial ? _carPartColor : _normalColor;
}

REGISTER(CraftWindowItem);

} // namespace greenhold::settlement
