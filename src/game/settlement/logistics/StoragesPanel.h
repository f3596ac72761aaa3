#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/economy/supplies/SuppliesAttractors.h"

namespace greenhold {
class Button;
class CountableControl;
class Image;
class Rect;
class Sprite;
class SuppliesSettings;
class Text;
} // namespace greenhold

namespace greenhold::settlement {

// A counter that unfolds a row for each further supply of its group. Rows are known by a key, which also orders them.
class ItemDropdown : public Component {
public:
    void SetLead(Sprite* icon, std::string text);
    // Makes the row if there is none.
    void SetIndex(int key, Sprite* icon, std::string text);
    void Remove(int key);

    bool CanUnfold() const { return _canUnfold; }
    void SetCanUnfold(bool canUnfold);
    void Open(float seconds);
    void Close(float seconds);
    void Toggle() { _isOpen ? Close(CloseTime) : Open(OpenTime); }

    float OpenTime = 0.8f;
    float CloseTime = 0.4f;
    Event<ItemDropdown&, int> IndexSelected;

private:
    void OnCreate() override;
    Tween Fold(float height, float seconds);

    Ref<Button> _button;
    Ref<Image> _mainSupplyIcon;
    Ref<Text> _mainSupplyLabel;
    Ref<Image> _dropdownIcon;
    Sprite* _dropdownOpened = nullptr;
    Sprite* _dropdownClosed = nullptr;
    Ref<Rect> _foldout;
    Ref<Rect> _content;
    TemplateOf<CountableControl> _itemPrefab;

    bool _canUnfold = false;
    bool _isOpen = false;
    std::map<int, Ref<CountableControl>> _items;

    DESCRIBE(ItemDropdown, (Component), _button, _mainSupplyIcon, _mainSupplyLabel, _dropdownIcon, _dropdownOpened,
             _dropdownClosed, _foldout, _content, _itemPrefab, OpenTime, CloseTime);
};

// The player's supplies along the top of the screen, one slot for each group of them. A reward flies to its slot, and
// is counted there as it arrives.
class StoragesPanel : public Component {
public:
    void Inject(const SuppliesSettings& suppliesSettings, Storages& storages,
                SuppliesAttractorFactory& suppliesAttractorFactory);

    void ForceUpdateAll();
    // What flying supplies aim at. A supply of no group gets the first slot.
    Object& Get(SupplyType type) const;

    void Validate() const;

private:
    struct Transaction {
        SupplyType Type;
        int Amount;
        int FinishedAmount = 0;
        std::unique_ptr<SuppliesAttractor> Attractor;
    };

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override { _transactions.clear(); }

    void OnStorageAdded(Storage* storage);
    void OnSupplyAddedToStorage(Storage& storage, AddToStorageArgs args);
    void OnIndexSelected(int group, int key);
    void UpdateSlot(int group);
    void UpdateStorageCounter(SupplyType type);
    std::string GetStorageCountFormatted(SupplyType type) const;

    std::vector<Ref<ItemDropdown>> _dropdowns;
    // These are counted at once, without a flight.
    std::vector<SupplyType> _exclusionSupplyTypes;

    std::vector<SupplyType> _groupLead;
    Storages* _storages = nullptr;
    SuppliesAttractorFactory* _suppliesAttractorFactory = nullptr;
    const SuppliesSettings* _suppliesSettings = nullptr;
    std::list<Transaction> _transactions;

    DESCRIBE(StoragesPanel, (Component), _dropdowns, _exclusionSupplyTypes);
};

} // namespace greenhold::settlement
