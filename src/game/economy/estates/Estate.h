#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class Estate;

// Shows a shared estate with one location's own picture and texts. What it leaves out stays as it is.
struct EstateOverrideData {
    greenhold::Estate* Estate = nullptr;
    Sprite* NewIcon = nullptr;
    TextKey NewNameKey;
    TextKey NewDescriptionKey;

    DESCRIBE(EstateOverrideData, (), Estate, NewIcon, NewNameKey, NewDescriptionKey);
};

// One level of a building, a tool or a part. Its name says which: "WOOD_STORAGE_3".
// A description only, shared by every scene: whether it is obtained, and how a location shows it, are its catalogue's
// (`LevelEstates`).
class Estate : public Asset {
public:
    Estate() = default;
    // The same estate as another level, for building on past the table.
    Estate(const Estate& model, int level);

    EstateGroup Group() const { return _group; }
    int GetLevel() const { return _level; }
    // As authored; a location may show it otherwise (`LevelEstates::Icon`).
    Sprite* Icon() const { return _icon; }
    const TextKey& Title() const { return _title; }
    const TextKey& Description() const { return _description; }

    // Drawn in the colour of parts in the build menu.
    bool IsSpecial = false;
    bool HideInCraftMenu = false;
    AudioClip* CraftingSound = nullptr;

private:
    void Load(const Value& value, Reader& reader) override;

    Sprite* _icon = nullptr;
    TextKey _title;
    TextKey _description;
    EstateGroup _group = EstateGroup::NONE;
    int _level = 0;

    DESCRIBE(Estate, (Asset), _icon, _title, _description, IsSpecial, HideInCraftMenu, CraftingSound);
};

// A row of the catalogue. Owned by its table, or by `InfinityEstates`.
struct EstateRecord {
    virtual ~EstateRecord() = default;

    greenhold::Estate* Estate = nullptr;
    std::vector<greenhold::Estate*> Conditions;
    // The place in the build menu.
    int Order = 0;
    int Exp = 0;

    DESCRIBE(EstateRecord, (), Estate, Conditions, Order, Exp);
};

// A row that the construction site can build.
struct ConstructableEstateRecord : EstateRecord {
    SuppliesAmountSDictionary Supplies;
    // Seconds of work.
    float Time = 0;
    int BattlePower = 0;

    DESCRIBE(ConstructableEstateRecord, (EstateRecord), Supplies, Time, BattlePower);
};

// One location's catalogue.
struct EstatesTable : Asset {
    // A row that gives a `time` is constructable.
    struct Row {
        std::shared_ptr<EstateRecord> Record;

        void Read(const Value& value, Reader& reader);
        Value Write(Writer& writer) const { return greenhold::Write(*Record, writer); }
    };

    void CheckContent() const override;

    std::string GID;
    std::vector<Row> Records;
    std::vector<EstateOverrideData> Overrides;

    DESCRIBE(EstatesTable, (Asset), GID, Records, Overrides);
};

} // namespace greenhold
