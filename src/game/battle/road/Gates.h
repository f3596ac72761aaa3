#pragma once

#include <memory>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTypes.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {
class BattleLevelsProgression;
}

namespace greenhold::battle {

class FieldInfo;
class GatesEvents;
class HeroesFactory;
class HeroesSquad;
struct GateItem;

// What a gate does to the squad that runs through it, with a signed whole value.
class GatesBoostVariant {
public:
    virtual ~GatesBoostVariant() = default;

    // "+5", "-5"; zero counts as positive.
    std::string Value() const {
        return BoostValue >= 0 ? fmt::format("+{}", BoostValue) : fmt::format("{}", BoostValue);
    }
    void Setup(int value) { BoostValue = value; }
    virtual std::unique_ptr<GatesBoostVariant> Copy() const = 0;
    virtual void ApplyToSquad(HeroesSquad& squad) = 0;

    int BoostValue = 0;
};

template <class Kind>
class CopyableBoostVariant : public GatesBoostVariant {
public:
    std::unique_ptr<GatesBoostVariant> Copy() const override {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }
};

// Adds default units, or takes them away.
class AddUnitBoostVariant : public CopyableBoostVariant<AddUnitBoostVariant> {
public:
    explicit AddUnitBoostVariant(HeroesFactory& heroesFactory) : _heroesFactory(&heroesFactory) {}
    void ApplyToSquad(HeroesSquad& squad) override;

private:
    HeroesFactory* _heroesFactory;
};

// Raises or lowers the squad's damage by the value in percent.
class AttackDamageBoostVariant : public CopyableBoostVariant<AttackDamageBoostVariant> {
public:
    void ApplyToSquad(HeroesSquad& squad) override;
};

// Raises or lowers the squad's critical chance by the value in percent.
class CriticalChanceBoostVariant : public CopyableBoostVariant<CriticalChanceBoostVariant> {
public:
    void ApplyToSquad(HeroesSquad& squad) override;
};

// Hurts every hero by the value; a value below zero heals each living hero by as much, up to his full health.
class TakeDamageBoostVariant : public CopyableBoostVariant<TakeDamageBoostVariant> {
public:
    void ApplyToSquad(HeroesSquad& squad) override;
};

// How one kind of boost looks on a gate.
struct GatesBoostData {
    BoostType BoostType = BoostType::AttackDamage;
    Sprite* PositiveIcon = nullptr;
    Sprite* NegativeIcon = nullptr;
    // With "{0}" for the value.
    TextKey Description;

    DESCRIBE(GatesBoostData, (), BoostType, PositiveIcon, NegativeIcon, Description);
};

// One panel of a gate, with its boost's icon and text.
class BoostGate : public Component {
public:
    void Configure(std::unique_ptr<GatesBoostVariant> variant, const GatesBoostData& info, GateType type);
    // Whether a squad this wide round this x meets the gate's frame.
    bool IsInTrigger(float centreX, float squadHalf) const;
    // The side of a pair that the squad passed by: its sheet and sign fold away, so that only the bare frame is left.
    void ShowSpent();

    GateType Type = GateType::Positive;
    std::unique_ptr<GatesBoostVariant> BoostVariant;

private:
    Ref<Image> _icon;
    Ref<Text> _description;
    Ref<Collider> _collider;
    Ref<Object> _sheet;
    Ref<Object> _sign;

    DESCRIBE(BoostGate, (Component), _icon, _description, _collider, _sheet, _sign);
};

struct GatesVariant {
    GateType Type = GateType::Positive;
    TemplateOf<BoostGate> Template;

    DESCRIBE(GatesVariant, (), Type, Template);
};

class BoostGatesContainer;

struct GatesDataCollection : Asset {
    void Validate() const;

    TemplateOf<BoostGatesContainer> Container;
    std::vector<GatesBoostData> BoostData;
    std::vector<GatesVariant> Templates;

    DESCRIBE(GatesDataCollection, (Asset), Container, BoostData, Templates);
};

// The moving holder of one gate, whose trigger decides what the squad gets. Two at the same place along the road are
// a pair: only the side the squad is on applies, and both are spent.
class BoostGatesContainer : public Component, public ContactListener {
public:
    void Inject(GatesEvents* events) { _gatesEvents = events; }

    void Setup(std::vector<Ref<BoostGate>> gates);
    void SetSibling(BoostGatesContainer& sibling) { _sibling = &sibling; }
    void Deactivate() { _isActive = false; }
    bool IsActive() const { return _isActive; }
    void CallUsed(BoostGatesContainer& container) { Used.Raise(container); }
    // Applies the gate of the side the squad is on, from the squad's units' centre.
    void Enter(HeroesSquad& squad);

    const std::vector<Ref<BoostGate>>& Variants() const { return _variants; }
    BoostGatesContainer* Sibling() const { return _sibling.Get(); }

    Event<BoostGatesContainer&> Used;

private:
    void OnTriggerEnter(Collider& other) override;

    bool _isActive = false;
    GatesEvents* _gatesEvents = nullptr;
    std::vector<Ref<BoostGate>> _variants;
    Ref<BoostGatesContainer> _sibling;
    // Half the squad's width, for a gate that stands alone.
    float _distFromCenter = 1.5f;

    DESCRIBE(BoostGatesContainer, (Component), _distFromCenter);
};

// Puts a level's gates on the road, pairing those that stand side by side. A service of the battle scene.
class GatesFactory : public Service {
public:
    GatesFactory(const GatesDataCollection& data, FieldInfo* field, HeroesFactory& heroesFactory,
                 BattleLevelsProgression& levels);

    BoostGatesContainer& Create(const GateItem& item, Vec3 position);
    const std::vector<Ref<BoostGatesContainer>>& Gates() const { return _gates; }

private:
    struct BoostInfo {
        std::unique_ptr<GatesBoostVariant> Action;
        const GatesBoostData* Info = nullptr;
    };

    void Hide(BoostGatesContainer& container);

    const GatesDataCollection& _dataCollection;
    BattleLevelsProgression& _levelsProgression;
    OrderedMap<GateType, const TemplateOf<BoostGate>*> _templatesVariations;
    OrderedMap<BoostType, BoostInfo> _boostVariants;
    std::vector<Ref<BoostGatesContainer>> _gates;
};

} // namespace greenhold::battle
