/*
 * Blows up rows of barrels and breaks the bridge. A row sets its barrels' speed at its start, from
 * the distance to the bridge and the time to get there; its chain later spreads from one barrel
 * through both rows and ends by killing the enemies near the bridge's destruction part. The bridge
 * pairs barrels with its own parts, then blows the pairs in groups or one by one, pushing the
 * parts loose while the world's gravity is changed for a time.
 */
#include "game/battle/road/Explosions.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/road/Barrels.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold::battle {

REGISTER(ExplosionBarrelsRow);
REGISTER(TestExplosion);
REGISTER(ExplosionTrigger);
REGISTER(DestructionPart);

namespace {

constexpr float RowBarrelHealth = 500;
constexpr float RowBlastRadius = 5;
constexpr float RowBlastDamage = 50;
constexpr float FinalBlastRadius = 4;
constexpr float WreckFall = 14;
constexpr float WreckFallSeconds = 1.2f;

} // namespace

// The row

std::vector<Ref<Barrel>> ExplosionBarrelsRow::AllBarrels() const {
    std::vector<Ref<Barrel>> all(_firstRow);
    all.insert(all.end(), _secondRow.begin(), _secondRow.end());
    return all;
}

void ExplosionBarrelsRow::CheckContent() const {
    // Explode falls back on the second barrel of the first row, and Spread runs one set of indices
    // over both rows, hence at least two barrels and equal sizes.
    if (_firstRow.size() < 2 || _firstRow.size() != _secondRow.size())
        throw Error("the two rows need the same number of barrels, at least two");
    for (const auto& barrel : AllBarrels())
        if (!barrel) throw Error("a row names a barrel that is not there");
}

// Needed before OnStart: without a squad the speed rests on BridgeZ and SecondsToBridge alone.
void ExplosionBarrelsRow::SetSquad(HeroesSquad& squad) {
    _squad = &squad;
}

void ExplosionBarrelsRow::OnStart() {
    float targetZ = BridgeZ;
    float seconds = SecondsToBridge;
    // On a road that holds the breakable bridge the drums meet the squad there, the two rows astride the bridge's
    // charges, however far ahead of the squad they were laid.
    const auto* bridge = _bridge ? _bridge->GetInChildren<TestExplosion>() : nullptr;
    const auto* trigger = _bridge ? _bridge->GetInChildren<ExplosionTrigger>() : nullptr;
    if (bridge && trigger && _squad) {
        float middle = 0;
        for (const auto& barrel : AllBarrels())
            if (barrel) middle += barrel->Transform().Position().z - Owner().Position().z;
        // With barrels at offsets 0 and 4 the middle is 2, so the row's origin aims 2 short of the
        // bridge and the two rows end up 2 to either side of it.
        targetZ =
            bridge->Owner().Position().z - middle / static_cast<float>(std::max<std::size_t>(AllBarrels().size(), 1));
        const float ahead = trigger->Owner().Position().z - _squad->Owner().Position().z;
        // A trigger 40 ahead of a squad moving at 5 gives 8 seconds; one already reached or passed
        // leaves the default time, since a zero or negative time would spoil the division below.
        if (ahead > 0) seconds = ahead / _squad->Movement().MoveSpeed();
    }
    _speed = (targetZ - Owner().Position().z) / seconds;
    for (const auto& barrel : AllBarrels()) {
        if (!barrel) continue;
        barrel->Setup(RowBarrelHealth, {}, BarrelRewardType::Explosion, {});
        barrel->Movement().SetSpeed(_speed).SetDirection(-1);
        barrel->UpdateRotationSpeed(_speed);
    }
}

void ExplosionBarrelsRow::Explode() {
    Ref<Barrel> start = _lastBarrel;
    if (!start && _firstRow.size() > 1) start = _firstRow[1];
    Spread(start).Within(this);
}

void ExplosionBarrelsRow::Blast(Barrel& barrel) {
    if (_feedbacks) _feedbacks->Play(FeedbackType::DestroyBarrel);
    ExplodeEnemies(barrel.Transform().Position(), RowBlastRadius, RowBlastDamage, false);
}

void ExplosionBarrelsRow::BlowUp(const Ref<Barrel>& barrel) {
    // A barrel shot down and removed before the chain came to it is passed over.
    if (!barrel) return;
    barrel->Die();
    Blast(*barrel);
}

// The start is taken by value, because the caller's own reference is gone by the time the chain
// resumes from its first wait.
Task<> ExplosionBarrelsRow::Spread(Ref<Barrel> start) {
    if (start) {
        start->Die();
        Blast(*start);
    }
    const auto found = std::ranges::find(_firstRow, start);
    // A null start could match an empty place in the row, so it is checked as well; it counts as
    // index 0, as does a start outside the first row.
    const int index = start && found != _firstRow.end() ? static_cast<int>(found - _firstRow.begin()) : 0;
    _explosionIndex = index;
    const int first = static_cast<int>(_firstRow.size());
    const int second = static_cast<int>(_secondRow.size());
    // The second row follows one step behind the first. With four barrels in each and a start at
    // 1, the first step blows 0 and 2 of the first row and 1 of the second, the next 3 of the
    // first and 2 and 0 of the second, the last 3 of the second.
    int left = index - 1, right = index + 1, topLeft = index, topRight = index;
    do {
        co_await Delay(_spreadDelay);
        if (left >= 0) BlowUp(_firstRow[static_cast<std::size_t>(left)]);
        if (right < first) BlowUp(_firstRow[static_cast<std::size_t>(right)]);
        if (topRight < second) BlowUp(_secondRow[static_cast<std::size_t>(topRight)]);
        // On the first step both second-row indices name the same barrel, which must blow only
        // once.
        if (topLeft >= 0 && topLeft != topRight && topLeft < second)
            BlowUp(_secondRow[static_cast<std::size_t>(topLeft)]);
        --left, --topLeft, ++right, ++topRight;
    } while (topLeft >= 0 || topRight < first);

    auto* point = _bridge ? _bridge->GetInChildren<DestructionPart>() : nullptr;
    if (!point) co_return;
    for (Collider* collider :
         Physics::OverlapSphere(point->Owner().Position(), FinalBlastRadius, Layers::EnemyMask(), Triggers::Include))
        if (auto* enemy = collider->Owner().GetInParents<Enemy>()) enemy->Die();
    point->Owner().SetActive(false);
}

// The bridge

Vec3 TestExplosion::BarrelPartPair::Position() const {
    if (Barrel) return Barrel->Transform().Position();
    return Slot ? Slot->Position() : Vec3(0);
}

void TestExplosion::CheckContent() const {
    int highest = 0;
    // Indices count from zero: groups {0, 1} and {2, 3} have 3 as their highest and so need 4
    // places.
    for (const auto& group : _explosionIndices) highest = std::max(highest, std::ranges::max(group));
    if (static_cast<int>(_pairs.size()) != highest + 1) throw Error("the bridge needs {} barrel places", highest + 1);
    for (const auto& pair : _pairs)
        if (!pair.Slot || pair.Parts.empty() || !pair.Parts.front())
            throw Error("a barrel place needs a slot and parts");
}

void TestExplosion::OnCreate() {
    for (const auto& part : _parts) {
        // An empty part still gets an entry, so that both lists keep the indices of _parts, by
        // which ResetParts reads them.
        _defaultLocalPositions.push_back(part ? part->Owner().LocalPosition() : Vec3(0));
        _defaultLocalRotations.push_back(part ? part->Owner().LocalRotation() : NoRotation);
    }
}

void TestExplosion::OnUpdate() {
    if (IsCheats::WasAidKeyPressed(Key::Down)) ResetParts();
    if (IsCheats::WasAidKeyPressed(Key::Up) && _explosionIndex >= 0 &&
        _explosionIndex < static_cast<int>(_explodeActions.size()))
        _explodeActions[static_cast<std::size_t>(_explosionIndex)]();
}

void TestExplosion::OnDestroy() {
    // The world's gravity outlives the bridge.
    RestoreGravity();
}

void TestExplosion::Bind(std::vector<Ref<battle::Barrel>> barrels) {
    // Barrels shot down and removed are no charges.
    std::erase_if(barrels, [](const Ref<battle::Barrel>& barrel) { return !barrel; });
    // Pairs choose in their own order, not for the best overall fit: with slots at 0 and 2 and
    // barrels at 1.4 and -2, the first slot takes 1.4 and leaves -2 to the second. Each chosen
    // barrel leaves the list, so no two pairs share one.
    for (auto& pair : _pairs) {
        if (barrels.empty()) {
            pair.Barrel = nullptr;
            continue;
        }
        const Vec3 slot = pair.Position();
        const auto nearest = std::ranges::min_element(barrels, {}, [&](const Ref<battle::Barrel>& barrel) {
            return glm::distance(barrel->Transform().Position(), slot);
        });
        pair.Barrel = *nearest;
        pair.Barrel->Movement().Deactivate();
        barrels.erase(nearest);
    }
    _looseCharges = std::move(barrels);
}

void TestExplosion::ExplodeParts(std::vector<Ref<battle::Barrel>> barrels) {
    Bind(std::move(barrels));
    ExplodeGroups().Within(this);
}

// Uses the pairs as the last Bind left them; with none bound, each blows from its slot.
void TestExplosion::ExplodePartsByOne() {
    ExplodeOneByOne().Within(this);
}

void TestExplosion::BeginBlast() {
    // Kept from the first blast only: a second one before the restore would otherwise store the
    // blast's gravity as the one to go back to.
    if (!_gravityBefore) _gravityBefore = Physics::Gravity().y;
    Physics::SetGravity(Vec3(Physics::Gravity().x, BlastGravity, Physics::Gravity().z));
    AfterReal(this, HeavyGravitySeconds, [this] { RestoreGravity(); });
    if (_shake) _shake->Activate();
}

void TestExplosion::RestoreGravity() {
    if (!_gravityBefore) return;
    Physics::SetGravity(Vec3(Physics::Gravity().x, *_gravityBefore, Physics::Gravity().z));
    _gravityBefore.reset();
}

Task<> TestExplosion::ExplodeGroups() {
    BeginBlast();
    for (const auto& group : _explosionIndices) {
        for (const int index : group)
            if (index < static_cast<int>(_pairs.size())) BlowPair(_pairs[static_cast<std::size_t>(index)]);
        co_await Delay(GroupSeconds);
    }
    // Left-over barrels only fall, after the last group's delay. The list is emptied as it is
    // taken, so a later blast does not drop them again.
    for (const auto& barrel : std::exchange(_looseCharges, {})) DropWreck(barrel);
}

Task<> TestExplosion::ExplodeOneByOne() {
    BeginBlast();
    for (auto& pair : _pairs) {
        BlowPair(pair);
        co_await Delay(_delay);
    }
}

// The blast point is read before the barrel dies and its wreck starts to fall, so the parts are
// pushed from where it stood.
void TestExplosion::BlowPair(BarrelPartPair& pair) {
    // A pair left without a barrel blows from its own slot.
    const Vec3 from = pair.Position();
    if (pair.Barrel) pair.Barrel->Die();
    DropWreck(pair.Barrel);
    Blow(pair.Parts, from, _partsExplosionSettings);
}

void TestExplosion::DropWreck(const Ref<battle::Barrel>& barrel) {
    if (!barrel) return;
    Object& wreck = barrel->Owner();
    // In the wreck's own scope, since it is removed a moment after its break.
    Tween::MoveY(barrel.Get(), &wreck, wreck.Position().y - WreckFall, WreckFallSeconds).Ease(Ease::InQuad);
}

void TestExplosion::Blow(const std::vector<Ref<Rigidbody>>& parts, Vec3 from, const Settings& settings) {
    for (const auto& part : parts) {
        if (!part) continue;
        // A kinematic body does not answer to forces, so the part is freed before the push. The
        // settings' position is an offset from the blast point.
        part->SetKinematic(false);
        part->AddExplosionForce(settings.Force, from + settings.Position, settings.Radius, settings.UpwardsModifier);
    }
}

void TestExplosion::Explode() {
    for (const auto& barrel : _barrels)
        if (barrel) barrel->Die();
    Blow(_parts, Owner().Position(), _explosionSettings);
}

void TestExplosion::ExplodeKinematic() {
    for (const auto& part : _parts)
        if (part) part->SetKinematic(false);
}

void TestExplosion::ResetParts() {
    for (const auto& barrel : _barrels)
        if (barrel) barrel->Reset();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (!_parts[i]) continue;
        Object& part = _parts[i]->Owner();
        // Made kinematic before it is put back, so that the physics no longer drives the part away
        // from its restored place.
        _parts[i]->SetKinematic(true);
        part.SetLocalPosition(_defaultLocalPositions[i]);
        part.SetLocalRotation(_defaultLocalRotations[i]);
        part.SetLocalScale(1);
    }
}

// Triggers

} // namespace greenhold::battle
