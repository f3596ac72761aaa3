#pragma once

#include "engine/scene/Template.h"
#include "game/campaign/shop/ShopWidgets.h"

namespace greenhold {

class ParticleImage;
struct HeroInfo;

// What the player has of something, and what is asked for.
struct Holding {
    int Held = 0;
    int Needed = 0;

    bool Suffices() const { return Held >= Needed; }
};

// A hero's damage or health as the sheet shows it, cut to a whole number, and as the grade popup shows it, rounded up.
std::string SheetFigure(float value);

struct SkillDescriptionModel {
    Sprite* Icon = nullptr;
    std::string Name;
    std::vector<std::string> Descriptions;

    static SkillDescriptionModel Of(const HeroInfo& hero);
};

// A bubble that tells of a hero's skill.
class HeroSkillDescriptionView : public Component {
public:
    void Load(const SkillDescriptionModel& model);
    void Validate() const;

private:
    Ref<Image> _icon;
    Ref<Text> _name;
    Ref<Object> _rows;
    TemplateOf<Text> _rowPrefab;
    TemplateOf<Rect> _separatorPrefab;

    DESCRIBE(HeroSkillDescriptionView, (Component), _icon, _name, _rows, _rowPrefab, _separatorPrefab);
};

struct UpgradeHeroPanelModel {
    const HeroInfo& Hero;
    Sprite* SpecializationIcon = nullptr;
    std::string SpecializationName;
    int Level = 1;
    int LevelCap = 1;
    int Grade = 0;
    int BuildingsBattlePower = 0;
    // Caps, for the next level.
    Holding Price;
    bool CanUpgradeGrade = false;
    bool UpgradeGradeAvailable = false;
    // Another unlocked hero for the arrows to go to.
    bool HasNeighbours = false;
};

// One hero at full length, with its figures and the buttons that raise it.
class UpgradeHeroPanel : public Component {
public:
    void Load(const UpgradeHeroPanelModel& model);
    void PlayUpgradeEffect();
    Button& LevelButton() const { return *_levelButton; }
    void Validate() const;

    Event<> LevelRequested;
    Event<> GradeRequested;
    // -1 for the previous hero, 1 for the next.
    Event<int> NeighbourRequested;

private:
    struct Backdrop {
        Colour Top;
        Colour Foot;

        DESCRIBE(Backdrop, (), Top, Foot);
    };

    void OnCreate() override;
    void OnDisable() override { ShowOnly(nullptr); }
    void LoadFigures(const UpgradeHeroPanelModel& model);
    // At most one of the two bubbles is open.
    void ShowOnly(const Component* bubble);
    // At the level cap the way on is a promotion: its button beats gently.
    void PointToPromote(bool point);

    Ref<Graphic> _background;
    OrderedMap<HeroRarity, Backdrop> _gradients;
    Ref<Image> _icon;
    Ref<Text> _name;
    Ref<Object> _stars;
    std::vector<Ref<Image>> _classIcons;
    Ref<Image> _specializationIcon;
    Ref<Text> _specializationName;
    Ref<Text> _specializationMultiplier;
    Ref<Text> _level;
    Ref<Text> _damage;
    Ref<Text> _health;
    Ref<Text> _battlePower;
    Ref<Text> _price;
    // Stands for the price at the level cap.
    Ref<Object> _capNote;
    Ref<Image> _skillIcon;
    Ref<Button> _levelButton;
    Ref<Button> _gradeButton;
    Ref<Object> _gradeNotification;
    Ref<Button> _previousButton;
    Ref<Button> _nextButton;
    Ref<Button> _skillButton;
    Ref<Button> _battlePowerButton;
    Ref<Button> _backgroundButton;
    Ref<HeroSkillDescriptionView> _skillView;
    Ref<BattlePowerInfoView> _battlePowerView;
    Ref<ParticleImage> _upgradeEffect;
    Tween _promotePulse;

    DESCRIBE(UpgradeHeroPanel, (Component), _background, _gradients, _icon, _name, _stars, _classIcons,
             _specializationIcon, _specializationName, _specializationMultiplier, _level, _damage, _health,
             _battlePower, _price, _capNote, _skillIcon, _levelButton, _gradeButton, _gradeNotification,
             _previousButton, _nextButton, _skillButton, _battlePowerButton, _backgroundButton, _skillView,
             _battlePowerView, _upgradeEffect);
};

// A popup of the heroes shop with at most one button that confirms. Its other buttons close it.
class HeroesShopPopup : public Component {
public:
    void Show() { Owner().Require<PopupAnimations>().Show(); }
    void Hide() { Owner().Require<PopupAnimations>().Hide(); }
    void HideAtOnce() { Owner().SetActive(false); }
    void CheckContent() const override;

    Event<> Confirmed;

protected:
    Ref<Button> _confirmButton;

private:
    void OnCreate() override;

    std::vector<Ref<Button>> _closeButtons;

    DESCRIBE(HeroesShopPopup, (Component), _confirmButton, _closeButtons);
};

struct UpgradeGradeModel {
    const HeroInfo& Hero;
    int Level = 1;
    int Grade = 0;
    Holding Cards;
    Holding Crystals;
};

// What the next grade brings and costs.
class AddStarPopUp : public HeroesShopPopup {
public:
    void Load(const UpgradeGradeModel& model);
    void Validate() const;

private:
    struct AddStarRow {
        void Show(std::string current, std::string target) const;
        void Validate() const;

        Ref<Text> Current;
        Ref<Text> Target;

        DESCRIBE(AddStarRow, (), Current, Target);
    };

    AddStarRow _levelsRow;
    AddStarRow _attackRow;
    AddStarRow _healthRow;
    Ref<Image> _cardIcon;
    Ref<Text> _cardsCounter;
    Ref<Text> _crystalsCounter;
    Ref<Object> _stars;

    DESCRIBE(AddStarPopUp, (HeroesShopPopup), _levelsRow, _attackRow, _healthRow, _cardIcon, _cardsCounter,
             _crystalsCounter, _stars);
};

struct NotEnoughResourcesModel {
    Sprite* CardIcon = nullptr;
    // What is missing.
    int CardsCount = 0;
    int FlamesCount = 0;
    Holding Gems;
};

// Offers what a grade still lacks for gems.
class NotEnoughResourcesPopup : public HeroesShopPopup {
public:
    void Load(const NotEnoughResourcesModel& model);
    void Validate() const;

private:
    Ref<Image> _cardIcon;
    // The parent of each of these two is hidden while none is missing.
    Ref<Text> _cardsCounter;
    Ref<Text> _crystalsCounter;
    Ref<Text> _gemsCounter;

    DESCRIBE(NotEnoughResourcesPopup, (HeroesShopPopup), _cardIcon, _cardsCounter, _crystalsCounter, _gemsCounter);
};

} // namespace greenhold
