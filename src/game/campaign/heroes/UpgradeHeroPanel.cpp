/*
 * Draws one hero's sheet and the popups around promoting that hero, from models the caller fills
 * in. A Load call reads its model, writes texts, sprites and visibility, and keeps no reference to
 * the model afterwards, so any change of level, grade or currency needs a new Load. Clicks change
 * no hero data here: they raise events such as LevelRequested or Confirmed for an owner to act on,
 * or open and close bubbles and popups. The sheet and the grade popup both cut their damage and
 * health through SheetFigure, which keeps their numbers comparable.
 */
#include "game/campaign/heroes/UpgradeHeroPanel.h"

#include "engine/particles/ParticleImage.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroUpgrades.h"
#include "game/campaign/heroes/HeroesListPanel.h"
#include "game/core/utility/NumberConverter.h"

namespace greenhold {

using NumberConverter::ToAbbreviationString;

namespace {

constexpr const char* Green = "#17CB19";

// Gives the first part of a hero's localisation keys. Three heroes have keys spelled unlike their
// enumerators, so these spellings must match the text tables and not the enum. The default case
// uses the enumerator's own name, so renaming such an enumerator also changes the keys that are
// looked up.
std::string SkillKeyPrefix(HeroName hero) {
    switch (hero) {
        case HeroName::Cowghoul: return "Cowhoul";
        case HeroName::Rain: return "Rein";
        case HeroName::Eli: return "Elli";
        case HeroName::Stranger:
        case HeroName::Chitman: return "";
        default: return EnumName(hero);
    }
}

// A result equal to the key counts as a missing text and becomes empty, so that a player doesn't
// see a raw key on the screen.
std::string TextOrNothing(const std::string& key) {
    const std::string text = Localize(key, Green);
    return text == key ? "" : text;
}

const char* CounterColour(Holding holding) {
    return holding.Suffices() ? "#2BE92D" : "#F15A5A";
}

// Colours the held amount and leaves the needed one plain: 3 held of 10 gives a red 3 followed by
// /10.
std::string ExactCounter(Holding holding) {
    return fmt::format("<color={}>{}</color>/{}", CounterColour(holding), holding.Held, holding.Needed);
}

// The caller passes the colour because the level price uses other shades than CounterColour gives.
std::string ShortCounter(Holding holding, const char* colour) {
    return fmt::format("<color={}>{}</color>/{}", colour, ToAbbreviationString(holding.Held),
                       ToAbbreviationString(holding.Needed));
}

} // namespace

// The fraction is dropped before the number is abbreviated, so 99.9 reads as 99. Sums have to be
// made before the call, or two fractions would be lost instead of one.
std::string SheetFigure(float value) {
    return ToAbbreviationString(TruncToInt(value));
}

REGISTER(HeroSkillDescriptionView);
REGISTER(UpgradeHeroPanel);
REGISTER(HeroesShopPopup);
REGISTER(AddStarPopUp);
REGISTER(NotEnoughResourcesPopup);

// Description keys are numbered from 1. Rain with a SkillsCount of 2 asks for Rein_Skill_name,
// Rein_Skill_discription_1 and Rein_Skill_discription_2. A line without a text still takes its
// place as an empty string, and so gets a row.
SkillDescriptionModel SkillDescriptionModel::Of(const HeroInfo& hero) {
    const std::string prefix = SkillKeyPrefix(hero.Name);
    SkillDescriptionModel model{hero.Icons.SkillIcon, TextOrNothing(fmt::format("{}_Skill_name", prefix)), {}};
    for (int line = 1; line <= hero.SkillsCount; ++line)
        model.Descriptions.push_back(TextOrNothing(fmt::format("{}_Skill_discription_{}", prefix, line)));
    return model;
}

void HeroSkillDescriptionView::Load(const SkillDescriptionModel& model) {
    _icon->SetSprite(model.Icon);
    _name->SetText(model.Name);
    // Rows and separators from the previous hero go first, since the loop below adds new ones to
    // the same parent.
    for (Object* row : _rows->Children()) Destroy(*row);
    for (const std::string& line : model.Descriptions) {
        // Compares addresses and not texts, so a line that repeats the first one still gets its
        // separator. Three lines make two separators.
        if (&line != &model.Descriptions.front()) Instantiate(_separatorPrefab, _rows.Get());
        Instantiate(_rowPrefab, _rows.Get()).SetText(line);
    }
}

void HeroSkillDescriptionView::Validate() const {
    if (!_icon || !_name || !_rows || !_rowPrefab || !_separatorPrefab) throw Error("it needs all of its parts");
}

void UpgradeHeroPanel::Load(const UpgradeHeroPanelModel& model) {
    const HeroInfo& hero = model.Hero;
    // The bubble is closed before it is refilled, so it doesn't stay open with another hero's
    // skill.
    _skillView->Owner().SetActive(false);
    _skillView->Load(SkillDescriptionModel::Of(hero));
    _skillIcon->SetSprite(hero.Icons.SkillIcon);

    const Backdrop& backdrop = _gradients.At(hero.Rarity);
    _background->SetColour(backdrop.Top);
    _background->Gradient = backdrop.Foot;
    _icon->SetSprite(hero.Icons.Full);
    _name->SetText(Localize(hero.NameKey));
    _specializationIcon->SetSprite(model.SpecializationIcon);
    _specializationName->SetText(model.SpecializationName);
    // The icon slots are fixed and the hero's icons fill them from the front. With three slots and
    // two icons the third slot is hidden; icons beyond the last slot are not shown.
    for (std::size_t i = 0; i < _classIcons.size(); ++i) {
        const bool isUsed = i < hero.Icons.ClassIcons.size();
        _classIcons[i]->Owner().SetActive(isUsed);
        if (isUsed) _classIcons[i]->SetSprite(hero.Icons.ClassIcons[i]);
    }
    LoadFigures(model);

    // At the cap no caps buy a level: the price gives way to a word on promotion.
    const bool atCap = model.Level >= model.LevelCap;
    _price->SetText(ShortCounter(model.Price, model.Price.Suffices() ? Green : "#FF0000"));
    _price->Owner().Parent()->SetActive(!atCap);
    _capNote->SetActive(atCap);
    // Being short of caps or at the cap disables the button but leaves it on show.
    _levelButton->Interactable = model.Price.Suffices() && !atCap;
    PointToPromote(atCap && model.UpgradeGradeAvailable);
    _previousButton->Owner().SetActive(model.HasNeighbours);
    _nextButton->Owner().SetActive(model.HasNeighbours);
    // The cap of the current grade and the top level of the config are separate limits. At level
    // 20 with a cap of 20 and a top level of 100, the button stays visible but disabled, beside
    // the note on promotion; at level 100 its whole parent is hidden.
    _levelButton->Owner().Parent()->SetActive(model.Level < hero.HeroConfig->TopLevel());
    _gradeButton->Owner().SetActive(model.UpgradeGradeAvailable);
    _gradeNotification->SetActive(model.CanUpgradeGrade);
    // Grades count from 0 while stars count from 1, so grade 0 is passed on as one star.
    StarFillUtility::LoadStars(StarFillUtility::StarsOf(*_stars), model.Grade + 1);
}

// The picture jumps to 1.08 of its size and returns to 1 within 0.3 seconds, dipping slightly
// below 1 on the way because of the OutBack ease.
void UpgradeHeroPanel::PlayUpgradeEffect() {
    _upgradeEffect->Play();
    Tween::Scale(this, _icon->Owner(), 1.f, 0.3f).From(1.08f).Ease(Ease::OutBack);
}

void UpgradeHeroPanel::Validate() const {
    if (!_background || !_icon || !_name || !_stars || !_specializationIcon || !_specializationName ||
        !_specializationMultiplier || !_level || !_damage || !_health || !_battlePower || !_price || !_capNote ||
        !_skillIcon || !_gradeNotification || !_skillView || !_battlePowerView || !_upgradeEffect)
        throw Error("it needs all of its texts, pictures and views");
    if (!_levelButton || !_gradeButton || !_previousButton || !_nextButton || !_skillButton || !_battlePowerButton ||
        !_backgroundButton)
        throw Error("it needs all of its buttons");
}

void UpgradeHeroPanel::OnCreate() {
    _levelButton->Clicked.Subscribe(this, [this] { LevelRequested.Raise(); });
    _gradeButton->Clicked.Subscribe(this, [this] { GradeRequested.Raise(); });
    // The step is captured by copy, as the list of pairs is gone once the loop ends.
    for (const auto& [button, step] : {std::pair(_previousButton, -1), std::pair(_nextButton, 1)})
        button->Clicked.Subscribe(this, [this, step] {
            // Load closes the skill bubble but not the battle power one, so both are closed here
            // before the hero changes.
            ShowOnly(nullptr);
            NeighbourRequested.Raise(step);
        });
    _skillButton->Clicked.Subscribe(this, [this] { ShowOnly(_skillView.Get()); });
    _battlePowerButton->Clicked.Subscribe(this, [this] { ShowOnly(_battlePowerView.Get()); });
    _backgroundButton->Clicked.Subscribe(this, [this] { ShowOnly(nullptr); });
}

void UpgradeHeroPanel::LoadFigures(const UpgradeHeroPanelModel& model) {
    const HeroStats stats = model.Hero.HeroConfig->Stats(model.Level);
    const HeroGradeStats bonus = model.Hero.HeroConfig->GradeStats(model.Grade);
    // The hero's power is cut to a whole number before the buildings' share is added, so the two
    // parts given to the bubble add up exactly to the total, before that is abbreviated.
    const int heroPower = TruncToInt(BattlePowerUtility::GetBattlePower(stats, bonus).BattlePower);
    _level->SetText(Localize("UpgrageScreen_discription_4", model.Level, model.LevelCap));
    _specializationMultiplier->SetText(fmt::format("x{}", stats.SpecializationMultiplier));
    // Level value and grade bonus are added first and cut afterwards: 10.6 and 5.6 show as 16, not
    // as 15.
    _damage->SetText(SheetFigure(stats.AttackDamage + bonus.AttackDamage));
    _health->SetText(SheetFigure(stats.Health + bonus.Health));
    _battlePower->SetText(ToAbbreviationString(heroPower + model.BuildingsBattlePower));
    _battlePowerView->Load(heroPower, model.BuildingsBattlePower);
}

void UpgradeHeroPanel::PointToPromote(bool point) {
    Object& button = _gradeButton->Owner();
    // Load may come again while the state is unchanged; returning here lets a running pulse go on
    // without a restart.
    if (point == _promotePulse.IsActive()) return;
    _promotePulse.Kill();
    // A killed pulse can leave the button at any size between 1 and 1.06, so the size is put back
    // before the button rests or a new pulse starts from it.
    button.SetLocalScale(Vec3(1));
    if (point)
        _promotePulse = Tween::Scale(this, button, 1.06f, 0.6f).Ease(Ease::InOutSine).Loops(Tween::Forever, Loop::Yoyo);
}

// Passing nullptr closes both bubbles, since neither view equals it.
void UpgradeHeroPanel::ShowOnly(const Component* bubble) {
    if (_skillView) _skillView->Owner().SetActive(bubble == _skillView.Get());
    if (_battlePowerView) _battlePowerView->Owner().SetActive(bubble == _battlePowerView.Get());
}

// The confirm button may be absent in a plain popup, but a way to close is required.
// PopupAnimations is asked for here because Show and Hide both depend on it.
void HeroesShopPopup::CheckContent() const {
    if (_closeButtons.empty()) throw Error("it needs closeButtons");
    Owner().Require<PopupAnimations>();
}

void HeroesShopPopup::OnCreate() {
    if (_confirmButton) _confirmButton->Clicked.Subscribe(this, [this] { Confirmed.Raise(); });
    for (const Ref<Button>& button : _closeButtons) button->Clicked.Subscribe(this, &HeroesShopPopup::Hide);
}

// Fills the columns from the config for Grade and Grade + 1. With a level value of 100.5 and
// bonuses of 10 and 25.6, the row shows 110 and 126.
void AddStarPopUp::Load(const UpgradeGradeModel& model) {
    const HeroConfig& config = *model.Hero.HeroConfig;
    // Promoting keeps the level: "now" is the hero as the sheet has him, "after" the same level with the next grade.
    const HeroStats stats = config.Stats(model.Level);
    const HeroGradeStats now = config.GradeStats(model.Grade);
    const HeroGradeStats then = config.GradeStats(model.Grade + 1);
    _levelsRow.Show(HeroLevelText(HeroUpgradeRules::LevelCap(model.Grade)),
                    HeroLevelText(HeroUpgradeRules::LevelCap(model.Grade + 1)));
    // A player compares these with the sheet, before and after: they are cut as the sheet cuts them.
    _attackRow.Show(SheetFigure(stats.AttackDamage + now.AttackDamage),
                    SheetFigure(stats.AttackDamage + then.AttackDamage));
    _healthRow.Show(SheetFigure(stats.Health + now.Health), SheetFigure(stats.Health + then.Health));
    _cardIcon->SetSprite(model.Hero.Icons.Card);
    _cardsCounter->SetText(ExactCounter(model.Cards));
    _crystalsCounter->SetText(ExactCounter(model.Crystals));
    StarFillUtility::LoadStarsWithNextStarPart(StarFillUtility::StarsOf(*_stars), model.Grade + 1);
}

void AddStarPopUp::Validate() const {
    if (!_confirmButton || !_cardIcon || !_cardsCounter || !_crystalsCounter || !_stars)
        throw Error("it needs a confirmButton, a cardIcon, both counters and stars");
}

void AddStarPopUp::AddStarRow::Show(std::string current, std::string target) const {
    Current->SetText(std::move(current));
    Target->SetText(std::move(target));
}

void AddStarPopUp::AddStarRow::Validate() const {
    if (!Current || !Target) throw Error("a row needs a current and a target");
}

// Missing cards and crystals are plain counts, while gems are a Holding: 50 held of 80 shows a red
// 50 and disables the confirm button, so a click can't raise Confirmed.
void NotEnoughResourcesPopup::Load(const NotEnoughResourcesModel& model) {
    const auto showMissing = [](Text& counter, int count) {
        counter.Owner().Parent()->SetActive(count > 0);
        counter.SetText(fmt::format("x{}", count));
    };
    _cardIcon->SetSprite(model.CardIcon);
    showMissing(*_cardsCounter, model.CardsCount);
    showMissing(*_crystalsCounter, model.FlamesCount);
    _gemsCounter->SetText(ShortCounter(model.Gems, CounterColour(model.Gems)));
    _confirmButton->Interactable = model.Gems.Suffices();
}

void NotEnoughResourcesPopup::Validate() const {
    if (!_confirmButton || !_cardIcon || !_cardsCounter || !_crystalsCounter || !_gemsCounter)
        throw Error("it needs a confirmButton, a cardIcon and all three counters");
}

} // namespace greenhold
