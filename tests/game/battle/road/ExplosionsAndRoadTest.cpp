/*
 * Sets off the two kinds of explosion on the battle road, then checks how the road itself is laid,
 * all in the scene that RoadFixture prepares. Barrels, bridge and tiles come from content
 * templates, some of them registered here as text, and the tests advance time with Step and Play
 * and read who is dead, which sections fly and where things stand. The blasts run on delays, so
 * the length and order of the Play calls matter: they carry a chain from stage to stage. The
 * bridge's blast also changes the gravity of the whole physics, which is why its tests compare
 * gravity before and after.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/road/Barrels.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/road/Explosions.h"
#include "game/battle/road/RoadFixture.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"

namespace greenhold::battle {
namespace {

class ExplosionsTest : public RoadFixture {
protected:
    ExplosionsTest() {
        // The chain's start stays a parameter, so that Rows can derive variants from this one
        // template. The barrel names listed here must match the children added below.
        std::string rows =
            "params: {start: F2}\nExplosionBarrelsRow: {spreadDelay: 0.1, lastBarrel: $start, "
            "firstRow: [F0, F1, F2, F3, F4], secondRow: [S0, S1, S2, S3, S4]}\nchildren:\n";
        // Barrels stand 3 apart, centred on the rows' own x: 3 * i - 6 gives -6, -3, 0, 3 and 6.
        // The second row is 3 further along z.
        for (int i = 0; i < 5; ++i)
            rows += fmt::format(
                "  F{0}: {{like: templates/battle/road/explosion-barrel, at: [{1}, 0, 0]}}\n"
                "  S{0}: {{like: templates/battle/road/explosion-barrel, at: [{1}, 0, 3]}}\n",
                i, 3 * i - 6);
        Global<Content>().AddText("templates/test/rows", rows);
    }

    ExplosionBarrelsRow& Rows(Vec3 at, const std::string& start = "F2") {
        // The start is part of the path, so rows with different starts get templates of their own.
        const std::string path = "templates/test/rows-from-" + start;
        Global<Content>().AddText(path, fmt::format("like: templates/test/rows\nwith: {{start: {}}}", start));
        return Instantiate(TemplateOf<ExplosionBarrelsRow>(Content::Load<Template>(path)), at, NoRotation);
    }
    // The dead of each row, as "F" and "S" and their indices.
    static std::string Dead(const ExplosionBarrelsRow& rows) {
        std::string dead;
        const auto all = rows.AllBarrels();
        // The first five entries are the first row and the rest the second, so index 7 is S2. An
        // empty reference counts as dead, which keeps a destroyed barrel in the result.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!all[i] || !all[i]->IsAlive()) dead += fmt::format("{}{} ", i < 5 ? 'F' : 'S', i % 5);
        return dead;
    }
};

TEST_F(ExplosionsTest, RowsRollToTheBridgeAndTheirChainSpreadsOutwardsThroughBoth) {
    ExplosionBarrelsRow& rows = Rows({0, 0, -31.679f});
    Step();
    EXPECT_NEAR(rows.Speed(), -11.76f, 0.005f);
    EXPECT_FLOAT_EQ(rows.AllBarrels()[7]->Movement().MoveSpeed(), rows.Speed());
    EXPECT_FLOAT_EQ(rows.AllBarrels()[7]->GetHealth().Value(), 500);

    // The bridge's point, where the last blast kills whoever blocks the way.
    Object& bridge = Spawn("children: {Point: {DestructionPart: {}}}");
    rows.SetBridge(&bridge);
    Object& point = *bridge.Find("Point");
    Step();

    // Each spreadDelay of 0.1 s carries the blast one place outwards along the first row, and the
    // second row follows one stage later: F2, then F1, F3 and S2, then F0, F4, S1 and S3, then S0
    // and S4. The bridge's point must last until that final stage.
    rows.Explode();
    EXPECT_EQ(Dead(rows), "F2 ");
    Play(0.1f);
    EXPECT_EQ(Dead(rows), "F1 F2 F3 S2 ");
    Play(0.1f);
    EXPECT_EQ(Dead(rows), "F0 F1 F2 F3 F4 S1 S2 S3 ");
    EXPECT_TRUE(point.IsActive());
    Play(0.1f);
    EXPECT_EQ(Dead(rows), "F0 F1 F2 F3 F4 S0 S1 S2 S3 S4 ");
    EXPECT_FALSE(point.IsActive());
    EXPECT_EQ(rows.ExplosionIndex(), 2);
}

TEST_F(ExplosionsTest, OnARoadWithTheBreakableBridgeTheRowsMeetTheSquadThereAstrideItsCharges) {
    // The bridge's charges stand at z 100, its trigger 9.5 short of them; the squad is 60 short of the trigger.
    Object& bridge =
        Instantiate(Content::Load<Template>("templates/battle/road/bridge/broken"), {0, 0, 100}, NoRotation);
    Squad().Owner().SetPosition({0, 0, 30.5f});
    ExplosionBarrelsRow& rows = Rows({0, 0, 115});
    rows.SetSquad(Squad());
    rows.SetBridge(&bridge);
    Step();
    // The rows have to cover 16.5, from their middle at 116.5 to the charges at 100, while the
    // squad covers its 60. A squad moving at 8, say, needs 7.5 s, which makes the rows' speed
    // -2.2. They then stand at 98.5 and 101.5, one on either side of the charges.
    const float seconds = 60 / Squad().Movement().MoveSpeed();
    // The rows' middle, 1.5 behind the first, comes to the charges in the squad's time.
    EXPECT_NEAR(rows.Speed(), (100 - 1.5f - 115) / seconds, 0.01f);
}

TEST_F(ExplosionsTest, AChainPassesOverBarrelsThatAreGoneAndStartsAtTheLeftOffTheFirstRow) {
    // The chain starts in the second row, so it spreads from the first row's left end.
    ExplosionBarrelsRow& rows = Rows({0, 0, 0}, "S3");
    Step();
    // This is F1, the first neighbour the spreading reaches, so the chain must cross a gap at
    // once.
    Destroy(rows.AllBarrels()[1]->Owner());
    Step();
    rows.Explode();
    EXPECT_EQ(Dead(rows), "F1 S3 ");
    Play(0.1f);
    EXPECT_EQ(Dead(rows), "F1 S0 S3 ");
    EXPECT_EQ(rows.ExplosionIndex(), 0);
    // The remaining stages take F2 and S1, F3 and S2, F4, and at last S4 at 0.5 s from the start,
    // so 0.6 s in all is enough. S3 is dead long before its turn and is passed over like F1.
    Play(0.5f);
    // Index 0 of the first row was where the spreading began, not a barrel that blew.
    EXPECT_EQ(Dead(rows), "F1 F2 F3 F4 S0 S1 S2 S3 S4 ");
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

class BridgeTest : public RoadFixture {
protected:
    TestExplosion& Bridge() {
        Object& tile =
            Instantiate(Content::Load<Template>("templates/battle/road/bridge/broken"), Vec3(0, 0, 100), NoRotation);
        return *tile.GetInChildren<TestExplosion>();
    }
    Barrel& BarrelAt(Vec3 at) {
        auto& barrel = Instantiate(
            TemplateOf<Barrel>(Content::Load<Template>("templates/battle/road/explosion-barrel")), at, NoRotation);
        barrel.Setup(500, {}, BarrelRewardType::Explosion, {});
        // The speed lets a test see whether the bridge holds a barrel: left alone, it would roll 5
        // towards negative z each second.
        barrel.Movement().SetSpeed(-5);
        return barrel;
    }
    // A section is held in place while its body is kinematic, and the blast gives it over to the
    // physics. Its first part answers for the whole section.
    static bool Flying(const TestExplosion::BarrelPartPair& pair) { return !pair.Parts.front()->IsKinematic(); }
};

TEST_F(BridgeTest, EachPlaceTakesTheNearestBarrelAndTheBridgeBlowsInThreeGroups) {
    TestExplosion& bridge = Bridge();
    const float gravity = Physics::Gravity().y;
    std::vector<Ref<Barrel>> barrels;
    // Six of these stand around the bridge's six places, in mixed order, and the one at z 200 is
    // left over for nobody.
    for (const Vec3& at : {Vec3(4, 0, 106), Vec3(0, 0, 94), Vec3(-4, 0, 95), Vec3(0, 0, 105), Vec3(4, 0, 94),
                           Vec3(-4, 0, 104), Vec3(0, 0, 200)})
        barrels.emplace_back(&BarrelAt(at));
    // This one stands at the front middle place and heads the list, but is destroyed before the
    // blast. The bridge has to step over the empty reference and give the place to the barrel at z
    // 94.
    Ref<Barrel> gone = &BarrelAt({0, 0, 95});
    barrels.insert(barrels.begin(), gone);
    Destroy(gone->Owner());
    Step();

    bridge.ExplodeParts(barrels);
    const auto& pairs = bridge.Pairs();
    const float held = pairs[3].Barrel->Transform().Position().z;
    // Positions in the list of seven above. The destroyed barrel at the head of the vector shifts
    // them by one, hence the + 1.
    const std::vector<int> nearest{2, 1, 4, 5, 3, 0};
    for (std::size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(pairs[i].Barrel, barrels[nearest[i] + 1]) << i;
    EXPECT_EQ(Physics::Gravity().y, TestExplosion::BlastGravity);

    const auto flying = [&] {
        std::string out;
        for (const auto& pair : pairs) out += Flying(pair) ? '*' : '.';
        return out;
    };
    // The front middle section goes at once, its two neighbours and the back middle by 0.26 s, and
    // the two back corners by 0.51 s.
    EXPECT_EQ(flying(), ".*....");
    EXPECT_FALSE(pairs[1].Barrel->IsAlive());
    const float z = pairs[0].Barrel->Transform().Position().z;
    Play(0.26f);
    EXPECT_EQ(flying(), "***.*.");
    // This barrel still waits for its turn. Rolling on at 5, it would have moved 1.3 by now.
    EXPECT_FLOAT_EQ(pairs[3].Barrel->Transform().Position().z, held);
    Play(0.25f);
    EXPECT_EQ(flying(), "******");
    EXPECT_FLOAT_EQ(pairs[0].Barrel->Transform().Position().z, z);
    // Blown loose, the sections fall away.
    const Vec3 thrown = pairs[1].Parts.front()->Owner().Position();
    EXPECT_NE(thrown, Vec3(0, 0, 95));
    // About 5.1 s have now passed since the blast, and gravity is back although the bridge still
    // stands in the scene.
    Play(4.6f);
    EXPECT_LT(pairs[1].Parts.front()->Owner().Position().y, -10);
    EXPECT_EQ(Physics::Gravity().y, gravity);

    bridge.ResetParts();
    EXPECT_EQ(flying(), "......");
    EXPECT_EQ(pairs[4].Parts.front()->Owner().LocalPosition(), Vec3(0, 0, 5));
}

TEST_F(BridgeTest, APlaceWithoutABarrelBlowsFromItselfAndGravityComesBackWithTheBridge) {
    TestExplosion& bridge = Bridge();
    const float gravity = Physics::Gravity().y;
    // With one barrel for six places, the first pair gets it and the second must blow without.
    bridge.ExplodeParts({&BarrelAt({0, 0, 95})});
    EXPECT_TRUE(bridge.Pairs()[0].Barrel);
    EXPECT_EQ(bridge.Pairs()[1].Barrel, nullptr);
    EXPECT_FALSE(bridge.Pairs()[1].Parts.front()->IsKinematic());
    Play(0.6f);
    EXPECT_FALSE(bridge.Pairs()[5].Parts.front()->IsKinematic());
    // At 0.6 s the blast's gravity has not yet run its time, so it is the bridge's end that must
    // restore it.
    Destroy(bridge.Owner());
    Step();
    EXPECT_EQ(Physics::Gravity().y, gravity);
}

class RoadTest : public RoadFixture {
protected:
    BridgeRoadGenerator& Generator() {
        return Spawn("BridgeRoadGenerator: {speed: 8, container: Tiles}\nchildren: {Tiles: {}}")
            .Require<BridgeRoadGenerator>();
    }
    static TemplateOf<RoadTile> Tile(const std::string& kind) {
        return TemplateOf<RoadTile>(Content::Load<Template>("templates/battle/road/bridge/" + kind));
    }
};

TEST_F(RoadTest, TilesFollowEachOtherOverlappingALittleAndOnlyTheyMove) {
    Global<Content>().AddText("templates/test/rock", "Renderer: {model: models/battle/bridge/rubble}");
    for (const int direction : {1, -1}) {
        BridgeRoadGenerator& generator = Generator();
        RoadData data;
        data.Direction = direction;
        data.TileItems = {Tile("default"), Tile("cross"), Tile("default")};
        data.AdditionalItems.push_back({{9, 0, 30}, &Content::Load<Template>("templates/test/rock")});
        generator.Create(data);
        std::vector<float> centres;
        for (const auto& tile : generator.Tiles()) centres.push_back(tile->Owner().Position().z);
        const float d = static_cast<float>(direction);
        // The first centre lies half a tile, 10, from the start, and the next ones follow at
        // 19.98, so tiles 20 long overlap by 0.02. A direction of -1 mirrors the road.
        EXPECT_THAT(centres, testing::ElementsAre(testing::FloatEq(10 * d), testing::FloatEq(29.98f * d),
                                                  testing::FloatEq(49.96f * d)));
        EXPECT_EQ(generator.GetBrokenTile(), nullptr);

        // Sixty steps make one second, in which speed 8 moves the tiles by 8. They go towards
        // negative z whichever way the road was laid: from 10 to 2, or from -10 to -18.
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            generator.MoveForward();
        }
        EXPECT_NEAR(generator.Tiles()[0]->Owner().Position().z, 10 * d - 8, 0.01f);
        ASSERT_EQ(generator.Scenery()->ChildCount(), 1);
        // The rock keeps the place it was given, neither mirrored with the direction nor carried
        // along with the tiles.
        EXPECT_EQ(generator.Scenery()->Child(0).Position(), Vec3(9, 0, 30));
    }
}

TEST_F(RoadTest, TheBrokenTileIsFoundAmongTheTilesAndTheOlderLayoutFromKinds) {
    BridgeRoadGenerator& generator = Spawn(
                                         "BridgeRoadGenerator: {container: Tiles, tilesCollection: "
                                         "balance/battle/road/bridge-tiles}\nchildren: {Tiles: {}}")
                                         .Require<BridgeRoadGenerator>();
    RoadData data;
    data.TileItems = {Tile("default"), Tile("broken")};
    generator.Create(data);
    ASSERT_NE(generator.GetBrokenTile(), nullptr);
    EXPECT_EQ(generator.GetBrokenTile()->Type, BridgeTileType::Broken);
    EXPECT_EQ(generator.GetBrokenTile(), &generator.Tiles()[1]->Owner().Require<BridgeRoadTile>());

    // The two tile items are still in the data, yet three tiles result, so CreateOld goes by the
    // kinds. Start is the centre of the first tile here, not its edge.
    data.Start = 100;
    data.Tiles = {BridgeTileType::Cross, BridgeTileType::LeftDamagedPit, BridgeTileType::Default};
    generator.CreateOld(data);
    std::vector<float> centres;
    for (const auto* tile : generator.Scenery()->GetAllInChildren<BridgeRoadTile>())
        centres.push_back(tile->Owner().Position().z);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_FLOAT_EQ(centres[0], 100);
    // The older tiles are measured by their models, which reach a little past their 20 of road.
    EXPECT_GT(centres[1] - centres[0], 19.9f);
    EXPECT_GT(centres[2] - centres[1], 19.9f);
    EXPECT_LT(centres[2] - centres[0], 41);
    // The older tiles go under the scenery and leave the list that Create filled as it was.
    EXPECT_EQ(generator.Tiles().size(), 2u);
}

} // namespace
} // namespace greenhold::battle
