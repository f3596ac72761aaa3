/*
 * Keeps a squad of five places in step across three records: the hero names by place, the places
 * by hero name, and the figure that each place holds. Load makes the places and restores the saved
 * squad before SetupPanel builds the cards, which read their selected mark from those records.
 * From then on taps on cards and figures lead to TrySelect and Deselect, which also change the
 * running power and raise the events. StartGame saves the squad, hands the figures to the factory
 * and calls the action given to SetupPanel.
 */
#include "game/battle/lineup/SquadBuilder.h"

#include <algorithm>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tween.h"
#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/SquadPower.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {

namespace {

constexpr Vec3 FacingPlayer{0, 180, 0};
constexpr float TurnToRoadSeconds = 0.35f;

} // namespace

SquadBuilder::SquadBuilder(HeroesStorage& heroesStorage, const HeroesInfoCollection& heroesInfo,
                           HeroesFactory& heroesFactory, const AssetsCollection& assets, BattlePower& battlePower,
                           const BattleLevelsProgression& levelsProgression, ISaveLoad& saves)
    : _heroesStorage(heroesStorage),
      _heroesInfo(heroesInfo),
      _heroesFactory(heroesFactory),
      _assets(assets),
      _battlePowerFromBuildings(battlePower),
      _levelsProgression(levelsProgression),
      _saves(saves) {}

// The buildings' power is read once here, so a later change to it does not reach the total until
// the next Load. The places must exist before the heroes are led back, since those are put on them
// by index.
void SquadBuilder::Load() {
    _additionalBattlePower = _battlePowerFromBuildings.GetCurrentBattlePowerFromEstates();
    CreatePoints();
    LeadPreviouslySelectedHeroes();
}

// Needs Load to have run: the cards' marks, the shown power and the start button all come from the
// squad as it stands. A restored squad of at least one hero thus opens with the button unlocked.
void SquadBuilder::SetupPanel(SquadBuildingPanel& panel, std::function<void()> startGameAction) {
    _startGameAction = std::move(startGameAction);
    _panel = panel;
    panel.FillCards(CreateModels(), [this](HeroBuildingCard& card) { CardClickHandler(card); });
    panel.SetStartGameClickAction([this] { StartGame(); });
    ShowTotalBattlePower();
    UpdateStartButtonState();
}

void SquadBuilder::RefreshPanel() {
    if (!_panel) return;
    // The new cards take their marks from _selectedCheck, so the squad survives the rebuild.
    _panel->ClearCards().FillCards(CreateModels(), [this](HeroBuildingCard& card) { CardClickHandler(card); });
}

void SquadBuilder::Clear() {
    // The places share one parent, so destroying it takes all of them; the records of the chosen
    // heroes stay as they are.
    if (!_placePoints.empty() && _placePoints.front()) Destroy(*_placePoints.front()->Owner().Parent());
    _placePoints.clear();
}

int SquadBuilder::TotalBattlePower() const {
    // Adding and taking away floats leaves a residue, so an empty squad is known by its count, not by its sum.
    if (SelectedHeroesCount() == 0) return 0;
    // Only the heroes' sum is truncated: 120.9 with 30 from the buildings gives 150.
    return TruncToInt(_squadPowerInfo.TotalBattlePower) + _additionalBattlePower;
}

HeroBuildingCardModel SquadBuilder::CreateModel(HeroName name, int level) const {
    const HeroInfo& info = _heroesInfo[name];
    return {.Hero = name,
            .Rarity = info.Rarity,
            .Icon = info.Icons.Half,
            .Level = level,
            .Grade = _heroesStorage.AllHeroes().At(name)->Grade,
            .Selected = _selectedCheck.Contains(name)};
}

std::optional<HeroName> SquadBuilder::GetLowestLevelHero() const {
    std::optional<HeroName> lowest;
    int lowestLevel = 0;
    for (const auto& [hero, point] : _selectedCheck) {
        const int level = _heroesStorage.AllHeroes().At(hero)->Level;
        if (!lowest || level < lowestLevel) lowest = hero, lowestLevel = level;
    }
    return lowest;
}

void SquadBuilder::DeselectHero(HeroName name) {
    if (!_selectedCheck.Contains(name)) return;
    TryDeselect(name);
}

// Taps on a figure come here. Deselect needs the hero's card, so without a panel or a card for
// that hero nothing changes.
void SquadBuilder::TryDeselect(HeroName name) {
    HeroBuildingCard* card = _panel ? _panel->GetHeroCard(name) : nullptr;
    if (!card) return;
    Deselect(*card);
    // A figure tapped away may have been the last one, and the start button must not stay lit for nobody.
    UpdateStartButtonState();
}

// Switches off only the tap on the figure; a tap on the card still takes the hero off the squad.
void SquadBuilder::SetHeroDeselectLocked(HeroName name, bool isLocked) {
    const Ref<SquadBuildPlacePoint>* point = _selectedCheck.Find(name);
    if (!point || !*point || !(*point)->Hero) return;
    if (auto* click = (*point)->Hero->Get<HeroClick>()) click->SetEnabled(!isLocked);
}

void SquadBuilder::SetAllHeroesDeselectLocked(bool isLocked) {
    for (const auto& [hero, point] : _selectedCheck) SetHeroDeselectLocked(hero, isLocked);
}

int SquadBuilder::GetHeroLevel(HeroName name) const {
    // The hero's own battle shows her at her best, whatever the player has made of her yet.
    if (name == HeroName::Riruded && _levelsProgression.CurrentLevelIndex() == 6) return 10;
    return _heroesStorage.AllHeroes().At(name)->Level;
}

// Uses the stored level, not the one GetHeroLevel gives, so a hero shown at 10 still counts with
// the stored one.
HeroPowerInfo SquadBuilder::GetBattlePower(HeroName name) const {
    const HeroStorageInfo& stored = *_heroesStorage.AllHeroes().At(name);
    const HeroConfig& config = *_heroesInfo[name].HeroConfig;
    return BattlePowerUtility::GetBattlePower(config.Stats(stored.Level), config.GradeStats(stored.Grade));
}

void SquadBuilder::CreatePoints() {
    if (!_assets.BuildPlacePoint) throw Error("The battle's assets name no buildPlacePoint, so no hero can be placed");
    Object& root = Object::Create("SquadBuildPlacePoints");
    std::vector<Vec3> positions = _heroesFactory.Squad()->GetPointsPositions(_placePointsCount);
    // The third hero stands in the middle of the back row, not at its end.
    std::swap(positions[2], positions[3]);
    _placePoints.clear();
    for (int i = 0; i < _placePointsCount; ++i) {
        auto& point = Instantiate(*_assets.BuildPlacePoint, positions[static_cast<std::size_t>(i)], NoRotation, &root)
                          .Require<SquadBuildPlacePoint>();
        // The index ties the place to its slot in _selected, which Place writes through it.
        point.Index = i;
        _placePoints.emplace_back(point);
    }
}

void SquadBuilder::LeadPreviouslySelectedHeroes() {
    _selectedCheck = {};
    _selected = LoadPreviouslySelected();
    for (int i = 0; i < _placePointsCount; ++i) {
        const HeroName hero = _selected[static_cast<std::size_t>(i)];
        if (hero == HeroName::Default) continue;
        // Heroes return to the places they had, gaps included: a squad saved with its second place
        // empty comes back with it empty. No card is marked here; CreateModel does that later from
        // _selectedCheck.
        Place(hero, *_placePoints[static_cast<std::size_t>(i)]);
        _squadPowerInfo.Add(GetBattlePower(hero));
    }
}

std::array<HeroName, 5> SquadBuilder::LoadPreviouslySelected() const {
    // Read name by name, so that a damaged or foreign entry empties its own place and no other.
    const auto saved = _saves.Load(PreviouslySelectedKey, std::vector<std::string>());
    std::array<HeroName, 5> selected{};
    for (std::size_t i = 0; i < std::min(saved.size(), selected.size()); ++i) {
        const std::optional<HeroName> hero = ParseEnum<HeroName>(saved[i]);
        // A name seen twice keeps its first place, since _selectedCheck can hold only one place
        // for a hero; the second place is left empty.
        const bool repeated = hero && std::ranges::find(selected, *hero) != selected.end();
        if (hero && !repeated && _heroesStorage.IsUnlocked(*hero))
            selected[i] = *hero;
        else if (saved[i] != EnumName(HeroName::Default))
            Log::Warning("[SquadBuilder] The saved squad's place {} holds '{}', which is left empty", i, saved[i]);
    }
    return selected;
}

std::vector<HeroBuildingCardModel> SquadBuilder::CreateModels() const {
    std::vector<HeroBuildingCardModel> models;
    for (const auto& [name, hero] : _heroesStorage.AllUnlockedHeroes())
        models.push_back(CreateModel(name, hero->Level));
    // Descending by level, then grade, then rarity: level 12 of grade 1 comes before level 10 of
    // grade 5. Full ties keep the storage's order.
    std::ranges::stable_sort(models, std::greater(), [](const HeroBuildingCardModel& model) {
        return std::tuple(model.Level, model.Grade, model.Rarity);
    });
    return models;
}

void SquadBuilder::CardClickHandler(HeroBuildingCard& card) {
    if (_selectedCheck.Contains(card.Hero))
        Deselect(card);
    else
        TrySelect(card);
    // TrySelect and Deselect leave the button alone, so it is set here after either.
    UpdateStartButtonState();
}

void SquadBuilder::TrySelect(HeroBuildingCard& card) {
    if (SelectedHeroesCount() >= _placePointsCount) return;
    // The free place with the lowest index is taken: with heroes on places 0 and 2, the next one
    // goes to 1.
    const auto free = std::ranges::find_if(
        _placePoints, [](const Ref<SquadBuildPlacePoint>& point) { return point && point->IsFree(); });
    if (free == _placePoints.end()) return;

    card.Select();
    Place(card.Hero, **free);
    _squadPowerInfo.Add(GetBattlePower(card.Hero));
    ShowTotalBattlePower();
    // Raised last, so that listeners find the hero placed and the power counted.
    HeroAdded.Raise();
}

void SquadBuilder::Deselect(HeroBuildingCard& card) {
    card.Deselect();
    const HeroName hero = card.Hero;
    const auto at = std::ranges::find(_selected, hero);
    if (at == _selected.end()) return;

    _squadPowerInfo.Remove(GetBattlePower(hero));
    if (const Ref<SquadBuildPlacePoint> point = _selectedCheck.At(hero)) {
        if (point->Hero) Destroy(*point->Hero);
        point->Free();
        point->Owner().SetActive(true);
    }
    *at = HeroName::Default;
    // Goes before the power is shown, because the total asks this count: after the last hero it is
    // 0, without the buildings' power.
    _selectedCheck.Remove(hero);
    ShowTotalBattlePower();
    HeroRemoved.Raise();
}

// Writes all three records of a placement but not the card, the power or the button, which are
// left to the callers. The place's own object is hidden while a figure stands on it, and Deselect
// shows it again.
void SquadBuilder::Place(HeroName hero, SquadBuildPlacePoint& point) {
    _selected[static_cast<std::size_t>(point.Index)] = hero;
    _selectedCheck[hero] = point;
    Object& model = _heroesFactory.Create(hero, point.Position(), GetHeroLevel(hero)).Owner();
    // Chosen facing the player, who sees the squad from ahead of it; the run turns them to the road.
    model.SetLocalRotation(Euler(FacingPlayer));
    if (auto* click = model.Get<HeroClick>()) click->Setup([this](HeroName name) { TryDeselect(name); }, hero);
    point.Hero = model;
    point.Owner().SetActive(false);
}

void SquadBuilder::StartGame() {
    if (SelectedHeroesCount() == 0) return;

    std::vector<HeroName> saved(_selected.begin(), _selected.end());
    // A locked hero in the squad still fights this battle but is not saved, because only the copy
    // is changed and _selected is not.
    for (HeroName& hero : saved)
        if (!_heroesStorage.IsUnlocked(hero)) hero = HeroName::Default;
    _saves.Save(PreviouslySelectedKey, saved);

    std::vector<Ref<Hero>> placed;
    for (const Ref<SquadBuildPlacePoint>& point : _placePoints) {
        // An empty place gives a null entry, so the position in the list stays the place's index.
        placed.emplace_back(point->Hero ? point->Hero->Get<Hero>() : nullptr);
        if (auto* click = point->Hero ? point->Hero->Get<HeroClick>() : nullptr) {
            click->SetEnabled(false);
            Destroy(*click);
        }
        if (point->Hero) Tween::Rotate(this, point->Hero, NoRotation, TurnToRoadSeconds);
    }
    _heroesFactory.SetupHeroes(placed);
    _heroesFactory.SetupAdditionalHeroes();
    _heroesFactory.Squad()->SetInitialBattlePower(static_cast<float>(TotalBattlePower()));
    // Comes last, when the squad has its heroes and its initial power.
    if (_startGameAction) _startGameAction();
}

void SquadBuilder::UpdateStartButtonState() {
    if (!_panel) return;
    if (SelectedHeroesCount() > 0)
        _panel->UnlockStartButton();
    else
        _panel->LockStartButton();
}

void SquadBuilder::ShowTotalBattlePower() {
    if (_panel) _panel->SetPlayerBattlePower(TotalBattlePower());
}

} // namespace greenhold::battle
