/*
 * Exercises pooled scene objects, a callback-driven pool and a deferred destroyer in a running
 * engine world. The pool tests build a template from inline YAML, take items from one shared pool,
 * advance frames or seconds, and then look at the handles. A Pooled handle turns false once the
 * use it was made for is over, even if the same item is out again, while a Ref turns false once
 * its object is destroyed.
 */
#include "engine/audio/AudioSource.h"
#include "engine/base/Frame.h"
#include "engine/render/Camera.h"
#include "game/core/utility/ObjectDestroyer.h"
#include "game/core/utility/SoundPoolItem.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class SceneUtility : public EngineTest {
protected:
    // The text is registered under one fixed path, so a test defines a single template with it.
    template <class T>
    TemplateOf<T> Define(const std::string& yaml) {
        Global<Content>().AddText("templates/pooled", yaml);
        return TemplateOf<T>(Content::Load<Template>("templates/pooled"));
    }

    ObjectPool Pool;
};

TEST_F(SceneUtility, ThePoolReusesItsOldestLivingItemOnceAndOldHandlesStayDead) {
    const auto source = Define<PoolItem>("PoolItem: {}");
    std::vector<PoolItem*> items;
    for (int i = 0; i < 3; ++i) items.push_back(&Pool.PopOrCreate(source, nullptr));
    const Pooled<PoolItem> firstUse = items[1];
    EXPECT_TRUE(firstUse);
    // items[1] is pushed twice but may enter the pool only once. The next take passes over the
    // destroyed items[0] and gives items[1], and the one after that gives items[2], not items[1]
    // again.
    for (PoolItem* item : {items[0], items[1], items[1], items[2]}) item->Push();
    Destroy(items[0]->Owner());

    Object& parent = Spawn("at: [5, 0, 0]");
    PoolItem& reused = Pool.PopOrCreate(source, Vec3(1, 2, 3), NoRotation, &parent);
    EXPECT_EQ(&reused, items[1]);
    EXPECT_TRUE(reused.Owner().IsActiveInHierarchy());
    // The position passed in is a world position: under a parent at x = 5, world x = 1 becomes
    // local 1 - 5 = -4.
    EXPECT_EQ(reused.Owner().LocalPosition(), Vec3(-4, 2, 3));
    EXPECT_FALSE(firstUse);
    EXPECT_TRUE(Pooled(reused));
    EXPECT_EQ(&Pool.PopOrCreate(source, nullptr), items[2]);
    EXPECT_EQ(Pool.TryPop(reused.Key()), nullptr);
}

TEST_F(SceneUtility, ATimedItemCountsFromItsLatestTake) {
    const auto source = Define<PoolItem>("TemporaryActivePoolItem: {timeToHide: 1}");
    Pool.PopOrCreate(source, nullptr).Push();
    Play(0.6f);
    // The hide time of 1 s runs from this take. At the next check 1.2 s have passed since the
    // first take but only 0.6 s since this one, so the item must still be out.
    const Pooled<PoolItem> item = Pool.PopOrCreate(source, nullptr);
    Play(0.6f);
    EXPECT_TRUE(item);
    Play(0.6f);
    EXPECT_FALSE(item);
}

TEST_F(SceneUtility, ASoundReturnsWhenItsClipIsOverUnlessItLoops) {
    const auto source = Define<SoundPoolItem>("{AudioSource: {}, SoundPoolItem: {audioSource: .}}");
    AudioClip& clip = Content::Load<AudioClip>("sounds/ui/chest-open");
    const Pooled<SoundPoolItem> silent = Pool.PopOrCreate(source, nullptr);
    const Pooled<SoundPoolItem> once = Pool.PopOrCreate(source, nullptr);
    const Pooled<SoundPoolItem> looping = Pool.PopOrCreate(source, nullptr);
    once->AudioSource->Clip = looping->AudioSource->Clip = &clip;
    looping->AudioSource->Loop = true;

    // Without a clip there is nothing to wait for, so the silent item is back within two frames.
    Step(2);
    EXPECT_FALSE(silent);
    EXPECT_TRUE(once);
    Play(clip.Length() + 0.1f);
    EXPECT_FALSE(once);
    EXPECT_TRUE(looping);
}

TEST_F(SceneUtility, ACallbackPoolDestroysWhatItHasNoRoomForAndSkipsWhatHasGone) {
    // The last argument is the room in the pool: with 1, the second returned item goes to
    // OnDestroy.
    CallbackPool<Ref<Object>> pool({.Make = [] { return Ref<Object>(&Object::Create("Item")); },
                                    .OnDestroy = [](Ref<Object> item) { Destroy(*item); }},
                                   1);
    const Ref<Object> kept = pool.Take();
    const Ref<Object> surplus = pool.Take();
    pool.Return(kept);
    pool.Return(surplus);
    Step();
    EXPECT_FALSE(surplus);
    EXPECT_EQ(pool.Take(), kept);

    pool.Return(kept);
    Destroy(*kept);
    Step();
    // The pooled reference is dead by now, so Take has to pass over it and hand out a live object.
    EXPECT_TRUE(pool.Take());
}

TEST_F(SceneUtility, TheDestroyerWaitsUntilAnObjectIsOutOfView) {
    Spawn("{at: [0, 0, -10], Camera: {isMain: true}}");
    const Ref<Object> crate = Spawn("Renderer: {model: models/kit/crate}");
    Object& goneAlready = Spawn("{}");
    ObjectDestroyer destroyer;
    int calls = 0;
    destroyer.Add(*crate, &Own, [&](Object&) { calls += 100; });
    // Adding the crate again replaces its first callback, and an object destroyed elsewhere gets
    // no call. Either of those would add 100, so a total of 1 means that this callback alone ran,
    // once, with the object already doomed.
    destroyer.Add(*crate, &Own, [&](Object& object) { calls += object.IsDoomed(); });
    destroyer.Add(goneAlready, &Own, [&](Object&) { calls += 100; });
    Destroy(goneAlready);
    Step();
    Frame::On(Phase::Update).Subscribe(&destroyer, &ObjectDestroyer::Tick);

    Play(1);
    ASSERT_TRUE(crate);
    crate->SetPosition({100, 0, 0});
    Play(0.25f);
    EXPECT_FALSE(crate);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace greenhold
