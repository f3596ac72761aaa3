/*
 * Fills the road with what stands on its steps: enemy figures, chests, visitors, boxes, capsules,
 * level labels, the hero, the start of the next level and the rings and blasts around them. Place
 * walks the levels ahead and picks one kind for each, and the Create functions then build the
 * figure and record it by step index. That record is shared: a step already holding a figure hands
 * it back instead of getting a second. Steps and rewards are counted from 0, while the specials
 * and the indicators take level numbers from 1, hence the +1 and -1 throughout.
 */
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/settlement/road/IRoadSpecials.h"
#include "game/settlement/road/LevelsRoad.h"

namespace greenhold::settlement {
namespace {

constexpr std::array<std::string_view, 3> IdleAnimations{"Ghoul_Standing_Idle 1", "Ghoul_Standing_Idle 2",
                                                         "Ghoul_Standing_Idle 3"};

// Two points that coincide leave no direction to look in, so the figure then keeps NoRotation.
Quat Facing(Vec3 direction) {
    return glm::length(direction) > 0.00001f ? LookRotation(direction) : NoRotation;
}

} // namespace

MapLevelItemsPlacer::MapLevelItemsPlacer(MapLevelsRoad& road, InWorldIndicatorsFactory& indicators)
    : _road(road), _indicators(indicators), _container(&Object::Create("Container", &road.Owner())) {}

// Starts at the level to play and ends with the section, so steps already passed get nothing. Each
// new figure that drops waits 0.3 s longer than the one before.
void MapLevelItemsPlacer::Place(int roadIndex, bool animate) {
    const int c = _road.LevelIndex();
    const int end = _road.SectionEnd(roadIndex);
    // Serves both as the loop's exclusive index and as the highest level number it reaches. If the
    // next section starts at level 11 and there are 20 rewards, last is 10 and k stops at 9, which
    // is level 10.
    const int last = std::min(end - 1, _road.Rewards().LevelsCount() - 1);
    IRoadSpecials& specials = _road.Specials();
    float interval = 0;
    for (int k = c; k < last && k < _road.StepsCount(); ++k) {
        const LevelReward reward = _road.Rewards().GetReward(k);
        Object* figure = nullptr;
        // The order decides when several cases fit: an Enemy override beats even a visitor or a
        // chest. A Common level ahead stays empty, except the one to play (k == c), which gets its
        // enemy.
        if (reward.OverrideType == BattleRewardOverrideType::Enemy)
            figure = CreateMapEnemy(k);
        else if (specials.IsCapsuleLevel(k + 1))
            // Without its capsule the level could never be passed.
            figure = CreateCapsule(k);
        else if (HasSpecialCharacter(k))
            figure = specials.CanPlaceSpecial(c + 1, k + 1) ? CreateSpecial(k) : nullptr;
        else if (reward.HasChestReward)
            figure = CreateChest(reward.Chest, k);
        else if (reward.Enemy != EnemyPowerType::Common || k == c)
            figure = CreateMapEnemy(k);
        if (figure && animate) Drop(*figure, interval += DropInterval);
    }
    // Parts of the current quest show even beyond this section. Those up to last were already
    // handled by the loop, hence the test.
    for (int part : specials.CurrentQuestPartLevels(c))
        if (part > last)
            if (Object* figure = CreateSpecial(part - 1); figure && animate) Drop(*figure, interval += DropInterval);
}

// Eased as a whole, the wait included, so that the later ones fall faster.
void MapLevelItemsPlacer::Drop(Object& figure, float interval) {
    // Both are read before the figure is shrunk and lifted, since the tween has to end on the
    // original scale.
    const Vec3 scale = figure.LocalScale();
    const Vec3 position = figure.Position();
    const float ground = _road.Step(std::min(_road.LevelIndex(), _road.StepsCount() - 1)).Position().y;
    figure.SetLocalScale(scale * (1.f / 3));
    figure.SetPosition({position.x, DropHeight, position.z});
    // InQuad squares the elapsed share of the time. With a 0.3 s wait the whole lasts 0.8 s, and
    // the fall begins at about 0.49 s and takes 0.31 s; with a 0.6 s wait it takes about 0.29 s.
    Tween::Sequence(&figure)
        .AppendInterval(interval)
        .Append(Tween::Scale(&figure, &figure, scale, DropSeconds).Ease(Ease::Linear))
        .Join(Tween::MoveY(&figure, &figure, ground, DropSeconds).Ease(Ease::Linear))
        .Ease(Ease::InQuad);
}

Object* MapLevelItemsPlacer::CreateEnemy(int index) {
    if (_road.Rewards().GetReward(index).GetPlacementType() == BattleRewardOverrideType::Chest)
        return CreateChest(_road.Rewards().GetReward(index).Chest, index);
    return CreateMapEnemy(index);
}

// Unlike CreateEnemy, leaves a chest level alone and accepts an index off the road, which Step
// would answer with an exception.
void MapLevelItemsPlacer::TryPlaceEnemy(int index) {
    if (index < 0 || index >= _road.StepsCount()) return;
    if (_road.Rewards().GetReward(index).GetPlacementType() == BattleRewardOverrideType::Chest) return;
    CreateMapEnemy(index);
}

void MapLevelItemsPlacer::TryPlaceSpecial(bool animate) {
    float interval = 0;
    for (int part : _road.Specials().CurrentQuestPartLevels(_road.LevelIndex()))
        if (Object* figure = CreateSpecial(part - 1); figure && animate) Drop(*figure, interval += DropInterval);
}

bool MapLevelItemsPlacer::HasSpecialCharacter(int index) const {
    return _road.Specials().IsHeroLevel(index + 1) || _road.Specials().IsPartLevel(index + 1);
}

// Looks up with find, so asking about an empty step adds no entry.
Object* MapLevelItemsPlacer::FigureOn(int index) const {
    const auto found = _mapItems2.find(index);
    return found == _mapItems2.end() ? nullptr : found->second.Get();
}

// A level's own figure comes first; the common one serves levels without one and indexes past the
// progression's end.
Object* MapLevelItemsPlacer::CreateMapEnemy(int index) {
    Template* figure = nullptr;
    const auto& progression = _road.Progression();
    if (index < progression.LevelsCount()) figure = progression.GetLevelInfo(index).MapFigure();
    return Create(figure ? figure : _road.Config().MapPrefabs.Enemy, index, Vec3(0));
}

// A rarity with no template falls back to an enemy, so the step is not left bare.
Object* MapLevelItemsPlacer::CreateChest(HeroRarity rarity, int index) {
    const auto* chest = _road.Config().MapPrefabs.Chests.Find(rarity);
    if (!chest || !*chest) return CreateMapEnemy(index);
    return Create(*chest, index, {0, -90, 0});
}

Object* MapLevelItemsPlacer::CreateSpecial(int index) {
    const int level = index + 1;
    if (Template* hero = _road.Specials().HeroFigure(level); hero && _road.Specials().IsHeroLevel(level))
        return Create(hero, index, Vec3(0));
    if (!_road.Config().MapPrefabs.Box) return nullptr;
    // Has to be read before Create, which records the box and would make the step look taken. A
    // repeated call thus asks for no second indicator.
    const bool isNew = !FigureOn(index);
    Object* box = Create(_road.Config().MapPrefabs.Box, index, {0, -80, 0});
    if (box && isNew) CreateIndicator(level, *box);
    return box;
}

Object* MapLevelItemsPlacer::CreateCapsule(int index) {
    // Returning early also keeps the same capsule from being watched twice.
    if (Object* standing = FigureOn(index)) return standing;
    Object* capsule = _road.Specials().CreateCapsule(index + 1, _road.Step(index));
    if (!capsule) return nullptr;
    _mapItems.emplace_back(capsule);
    _mapItems2[index] = capsule;
    _road.WatchCapsule(capsule);
    return capsule;
}

Object* MapLevelItemsPlacer::Create(Template* source, int index, Vec3 additionalRotation) {
    if (Object* standing = FigureOn(index)) return standing;
    if (!source) return nullptr;
    Object& figure = Instantiate(*source, &*_container);
    // Figures face the previous step, towards the approaching hero. The first has none before it,
    // so it looks directly away from the second; on a road of one step the difference is zero and
    // Facing gives NoRotation.
    const Vec3 direction =
        index == 0
            ? FlatDirection(_road.Step(0).Position() - _road.Step(std::min(1, _road.StepsCount() - 1)).Position())
            : FlatDirection(_road.Step(index - 1).Position() - _road.Step(index).Position());
    figure.SetPosition(_road.Step(index).Position());
    // Multiplied on the right, the extra turn is about the figure's own axes, after it has been
    // faced along the road.
    figure.SetRotation(Facing(direction) * Euler(additionalRotation));
    // A random clip and a random starting point keep neighbours from moving in unison.
    if (Animator* animator = figure.GetInChildren<Animator>())
        animator->Play(IdleAnimations[static_cast<std::size_t>(Random::Range(0, 3))], 0, Random::Range(0.f, 1.f));
    figure.SetName(fmt::format("Figure{}", index + 1));
    _mapItems.emplace_back(&figure);
    _mapItems2[index] = &figure;
    return &figure;
}

void MapLevelItemsPlacer::CreateIndicator(int level, Object& target) {
    if (_indicatorsByLevel.contains(level)) {
        Log::Error("Indicator already contain {}", level);
        return;
    }
    _indicatorsByLevel[level] = &_indicators.Create(target, {0, 3, 0}, _road.Specials().IndicatorType(level));
}

// Does nothing for a level without an indicator. Erasing the entry lets the level be given a new
// one later.
void MapLevelItemsPlacer::RemoveIndicator(int level) {
    const auto found = _indicatorsByLevel.find(level);
    if (found == _indicatorsByLevel.end()) return;
    _indicators.Remove(found->second);
    _indicatorsByLevel.erase(found);
}

void MapLevelItemsPlacer::PlaceText(int index) {
    Template* source = _road.Config().UIData.LevelNumber;
    if (!source) return;
    Object& step = _road.Step(index);
    Vec3 position = step.Position() + Vec3(0, 0.75f, 0);
    // Shifts the label back along the camera's view; the height is then reset, so only the part
    // along the ground remains. A camera looking 60 degrees down leaves 4 × cos 60° = 2 units.
    if (const Camera* camera = Camera::Main()) position += camera->Owner().Rotation() * ((-Axis::Forward * 4.f));
    position.y = 0.75f;
    Object& label = Instantiate(*source, position, NoRotation, &*_container);
    label.SetName("Level");
    if (Text* text = label.GetInChildren<Text>()) text->SetText(std::to_string(index + 1));
    // Labels are kept apart from the figures, so a label does not make its step count as occupied.
    _texts.emplace_back(&label);
}

MapHero& LevelsMapRoadItemsFactory::CreateHero(Object& current, Vec3 target, Object& container) {
    MapHero& hero = Instantiate(_prefabs.Hero, &container);
    hero.Owner().SetPosition(current.Position());
    hero.Owner().SetRotation(Facing(FlatDirection(target - current.Position())));
    hero.Owner().SetName("RoadHero");
    Hero = &hero;
    return hero;
}

void LevelsMapRoadItemsFactory::CreateLevelsStarter(Object& step) {
    // One starter exists at a time. Its action is fetched here for the level to play at this
    // moment, so it has to be made again once the level index changes.
    DestroyLevelsStarter();
    GameObjectClickHandler& starter = Instantiate(_prefabs.StartBattleObject, &step);
    starter.Owner().SetLocalPosition(Vec3(0));
    starter.Owner().SetLocalRotation(NoRotation);
    starter.Owner().SetName("LevelStart");
    starter.SetClickAction(_road.GetStartAction(_road.LevelIndex() + 1));
    LevelStarter = &starter;
}

void LevelsMapRoadItemsFactory::DestroyLevelsStarter() {
    if (LevelStarter) greenhold::Destroy(LevelStarter->Owner());
    LevelStarter = nullptr;
}

// A bend without a Corner look uses Default. The ring becomes a child of the step, and its height
// is set in the step's local space; null comes back when the template or the tile is missing.
Object* LevelsMapEffectsFactory::CreateZone(const RoadZoneInfo& zone, const LevelsMapRoadTile& tile) {
    Template* source = _road.IsCornerTile(tile.Index) && zone.Corner ? zone.Corner : zone.Default;
    if (!source || !tile.Transform) return nullptr;
    Object& made = Instantiate(*source, tile.Transform->Position(), tile.Transform->Rotation(), &*tile.Transform);
    Vec3 local = made.LocalPosition();
    local.y = EffectOffsetY;
    made.SetLocalPosition(local);
    return &made;
}

Object* LevelsMapEffectsFactory::CreatePlayerZoneEffect(const LevelsMapRoadTile& tile) {
    // The old ring goes first, so it disappears even when no new one can be made.
    DestroyPlayerZone();
    _currentZone = CreateZone(_effects.CurrentZone, tile);
    return _currentZone.Get();
}

Object* LevelsMapEffectsFactory::CreateEnemyZoneEffect(const LevelsMapRoadTile& tile) {
    DestroyEnemyZone();
    _enemyZone = CreateZone(_effects.EnemyZone, tile);
    return _enemyZone.Get();
}

// No reference is kept here, so neither Destroy function removes this ring; the caller has to hold
// on to the result.
Object* LevelsMapEffectsFactory::CreateTargetZoneEffect(const LevelsMapRoadTile& tile) {
    return CreateZone(_effects.TargetZone, tile);
}

void LevelsMapEffectsFactory::DestroyPlayerZone() {
    if (_currentZone) greenhold::Destroy(*_currentZone);
    _currentZone = nullptr;
}

void LevelsMapEffectsFactory::DestroyEnemyZone() {
    if (_enemyZone) greenhold::Destroy(*_enemyZone);
    _enemyZone = nullptr;
}

void LevelsMapEffectsFactory::CreateVictoryEffect(Object& target) {
    if (!_effects.Victory) return;
    Ref<Object> step = &target;
    Template* victory = _effects.Victory;
    MapLevelsRoad& road = _road;
    // The step is held as a Ref and tested because it may be gone when the second is up. The
    // locals spare the callback from capturing this factory.
    Tween::Call(&_road, 1, [victory, step, &road] {
        if (step) Instantiate(*victory, step->Position() + Vec3(0, 6, 0), step->Rotation(), &road.Owner());
    }).Unscaled();
}

void LevelsMapEffectsFactory::CreateEnemyExplosion(Vec3 position) {
    if (_effects.EnemyExplosion) Instantiate(*_effects.EnemyExplosion, position, NoRotation);
}

} // namespace greenhold::settlement
