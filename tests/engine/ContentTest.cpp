/*
 * Tests how YAML documents become templates, assets, models and enumeration values, and how errors
 * in them are reported. The two tests about changed files write to a temporary folder and open a
 * new Content for each reading, because readings are kept for the process; the others add text to
 * the global Content. Recipe, Pot and Seasoning are described and registered so that documents can
 * name them and their fields.
 */
#include <fmt/ranges.h>

#include <fstream>

#include "engine/assets/Colour.h"
#include "engine/render/Model.h"
#include "platform/DataDirectory.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::HasSubstr;
using Contents = EngineTest;

enum class Flavour { Plain, Sweet };
DESCRIBE_ENUM(Flavour, Plain, Sweet)

struct Recipe : Asset {
    int Portions = 1;
    std::map<Flavour, float> Shares;
    Recipe* Side = nullptr;

    // Runs on loading, once the fields are read; what it throws is reported at the line where the
    // asset begins, as the case of portions: 0 shows below.
    void Validate() const {
        if (Portions < 1) throw Error("too few portions");
    }
    DESCRIBE(Recipe, (Asset), Portions, Shares, Side);
};
REGISTER(Recipe);

struct Pot : Component {
    // Given by name and looked up inside the same template instance, so each copy refers to its
    // own object.
    Ref<Object> Lid;
    Recipe* Dish = nullptr;
    Colour Paint;

    DESCRIBE(Pot, (Component), Lid, Dish, Paint);
};
REGISTER(Pot);

// Content adds spices of its own after the code's.
enum class Spice { Salt = 0, Pepper = 1 };
DESCRIBE_ENUM(Spice, Salt, Pepper)

struct Seasoning : Asset {
    Spice Main = Spice::Salt;
    std::map<Spice, int> Pinches;

    DESCRIBE(Seasoning, (Asset), Main, Pinches);
};
REGISTER(Seasoning);

} // namespace

// An explicit specialisation belongs in a namespace that encloses its template, so the unnamed
// namespace is closed for this one and opened again.
template <>
struct OpenEnum<Spice> {
    static constexpr std::string_view Folder = "kinds/spices";
    // Content's names count from 100, clear of the code's 0 and 1; the index is the place in the
    // folder.
    static constexpr Spice ValueAt(int index) { return static_cast<Spice>(100 + index); }
};

namespace {

TEST_F(Contents, NestedTemplatesTakeParametersAndFindTheirOwnObjects) {
    Global<Content>().AddText("templates/pot", R"(
        params: {paint: white}
        Pot: {lid: Lid, paint: $paint, dish: {portions: 3}}
        children: {Lid: {at: [0, 1, 0]}, Spoon: {}})");
    // Pot#2 is a second child named Pot: the suffix only keeps the keys apart, as a key may be
    // given once. The ~ removes the Spoon that the template would bring.
    const Object& stove = Spawn(R"(
        children:
          Pot: {like: templates/pot}
          Pot#2: {like: templates/pot, with: {paint: white/0.5}, children: {Lid: {scale: 2}, Spoon: ~}})");
    const Object& second = stove.Child(1);
    const Pot& pot = second.Require<Pot>();
    EXPECT_EQ(second.Name(), "Pot");
    EXPECT_EQ(second.ChildCount(), 1);
    EXPECT_EQ(pot.Lid, &second.Child(0));
    // The template's height of 1 and the override's scale of 2 are both kept, so the product is 2.
    EXPECT_EQ(pot.Lid->LocalPosition().y * pot.Lid->LocalScale().y, 2);
    EXPECT_EQ(pot.Paint.A, 0.5f);

    const Object& clone = Clone(second);
    // A clone points to its own Lid but shares the Dish, which is an asset.
    EXPECT_EQ(clone.Require<Pot>().Lid, &clone.Child(0));
    EXPECT_EQ(clone.Require<Pot>().Dish, pot.Dish);
}

TEST_F(Contents, AssetsAreSharedAndMayReferToEachOther) {
    Global<Content>().AddText("menu", R"(
        type: Recipe
        assets:
          soup: {side: menu/bread, shares: {Sweet: 0.25}}
          bread: {side: menu/soup}
          stew: {like: menu/soup, portions: 4})");
    const auto all = Content::LoadFolder<Recipe>("menu");
    ASSERT_EQ(all.size(), 3u);
    // Soup and bread name each other, so two steps along Side lead back to the start.
    EXPECT_EQ(all[0]->Side->Side, all[0]);
    EXPECT_EQ(all[2]->Name(), "stew");
    EXPECT_EQ(all[2]->Shares.at(Flavour::Sweet), 0.25f);
}

// A process that opens one content after another keeps the documents that it has expanded; the next content that reads
// one sees a change to it or to what it is like.
TEST_F(Contents, ADocumentFollowsChangesToItsFilesInTheNextContent) {
    const TemporaryDirectory folder;
    const auto write = [&](const std::string& file, const std::string& yaml) {
        std::filesystem::create_directories(folder.Path() / "menu");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next reading.
        std::ofstream(folder.Path() / "menu" / (file + ".yaml")) << yaml;
    };
    // Each call opens a Content of its own and returns copies, as that Content is gone once the
    // call ends.
    const auto stew = [&] {
        Content content;
        content.Open(folder.Path());
        const auto& recipe = static_cast<Recipe&>(content.Load(Value("menu/stew"), TypeId::Of<Recipe>()));
        return std::pair(recipe.Portions, recipe.Shares);
    };
    write("soup", "type: Recipe\nportions: 2\nshares: {Sweet: 0.25}\n");
    write("stew", "like: menu/soup\n");
    EXPECT_EQ(stew().first, 2);
    EXPECT_EQ(stew().first, 2);
    // Only the parent changes, and its length stays the same, so neither stew's own file nor a
    // file size would give the change away.
    write("soup", "type: Recipe\nportions: 5\nshares: {Sweet: 0.25}\n");
    EXPECT_EQ(stew().first, 5);
    write("stew", "like: menu/soup\nshares: {Plain: 1}\n");
    // Maps merge key by key: Sweet comes from soup, Plain from stew.
    EXPECT_EQ(stew().second, (std::map<Flavour, float>{{Flavour::Plain, 1.f}, {Flavour::Sweet, 0.25f}}));
}

// A model's shapes and bones are read once for the process while its document stays the same, and anew once it changes.
TEST_F(Contents, AModelIsReadAgainOnlyWhenItsDocumentChanges) {
    const TemporaryDirectory folder;
    std::filesystem::create_directories(folder.Path() / "models");
    const auto write = [&](const std::string& yaml) { std::ofstream(folder.Path() / "models/crate.yaml") << yaml; };
    const auto crate = [&] {
        Content content;
        content.Open(folder.Path());
        const auto& model = static_cast<Model&>(content.Load(Value("models/crate"), TypeId::Of<Model>()));
        // The root's address serves as a mark of identity, equal when two contents share one
        // reading; the box and the bone count are copies.
        return std::tuple(&model.Root(), model.Root().Box, model.Skeleton().size());
    };
    write("box: [1, 2, 3]\nbones: [{name: Hip}]\n");
    const auto [first, box, bones] = crate();
    EXPECT_EQ(box, std::vector<float>({1, 2, 3}));
    EXPECT_EQ(bones, 1u);
    EXPECT_EQ(std::get<0>(crate()), first) << "the second content shares the first's reading";
    write("box: [4, 5, 6]\n");
    const auto [_, changed, none] = crate();
    EXPECT_EQ(changed, std::vector<float>({4, 5, 6}));
    EXPECT_EQ(none, 0u);
}

// The names that content adds read, write and print as the code's own, which they cannot replace, and a name that is
// in neither is refused.
TEST_F(Contents, AnOpenEnumerationTakesTheNamesOfItsFolderAfterTheCodes) {
    Global<Content>().AddText("kinds/spices", "assets: {Saffron: {}, Salt: {}, Clove: {}}");
    Global<Content>().AddText("dishes/curry", "type: Seasoning\nmain: Clove\npinches: {Saffron: 2, Pepper: 1}");
    const Seasoning& curry = Content::Load<Seasoning>("dishes/curry");
    // Clove is at index 2 and so 102. Salt, at index 1, uses up a place although it keeps the
    // code's value 0.
    EXPECT_EQ(curry.Main, static_cast<Spice>(102));
    EXPECT_EQ(curry.Pinches.at(static_cast<Spice>(100)), 2);
    EXPECT_EQ(ParseEnum<Spice>("Salt"), Spice::Salt);
    EXPECT_EQ(fmt::format("{} {}", curry.Main, static_cast<Spice>(100)), "Clove Saffron");

    Writer writer;
    EXPECT_EQ(Write(curry.Pinches, writer).Find("Saffron")->AsInteger(), 2);

    std::vector<std::string> names;
    for (const auto& [name, value] : AllEnumEntries<Spice>()) names.emplace_back(name);
    EXPECT_THAT(names, testing::ElementsAre("Salt", "Pepper", "Saffron", "Clove"));

    Global<Content>().AddText("dishes/bland", "type: Seasoning\nmain: Cumin");
    EXPECT_THAT([] { Content::Load<Seasoning>("dishes/bland"); },
                testing::ThrowsMessage<DataError>(HasSubstr("bland.yaml:2: 'Cumin' is no Spice")));
}

TEST_F(Contents, BrokenContentNamesItsFileAndLine) {
    // Each line's aliases copy the line above ten times over, for ten billion values in all.
    std::string aliasBomb = "type: Recipe\nx0: &x0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int line = 1; line < 10; ++line)
        aliasBomb +=
            fmt::format("x{0}: &x{0} [{1}]\n", line, fmt::join(std::vector(10, fmt::format("*x{}", line - 1)), ", "));

    const std::pair<std::string, const char*> cases[] = {
        {"type: Recipe\nportoins: 2", ":2: Recipe has no 'portoins'"},
        {"type: Recipe\nportions: many", ":2: expected a whole number, found 'many'"},
        {"type: Recipe\nportions: 99999999999", ":2: 99999999999 is out of range"},
        {"type: Recipe\nportions: 0", ":1: Recipe: too few portions"},
        {"type: Recipe\n\nside: nowhere", ":3: there is no 'nowhere'"},
        {"type: Recipe\nside: settings/palette", ":2: 'settings/palette' is a Palette, not a Recipe"},
        {"type: Recipe\nshares: {Sour: 1}", ":2: 'Sour' is no Flavour"},
        {"type: Recipe\ntype: Recipe", ":2: 'type' is given twice"},
        {"type: Recipe\nportions: $count", ":2: there is no parameter 'count'"},
        {"type: Recipe\nportions: [1", ":2: '[' is not closed"},
        {"type: Dish", ":1: there is no type 'Dish'"},
        {"type: Clip\ntracks: {Hip: {move: [[0.5, 1], [0.2, 1]]}}", ":2: the times of keys rise from 0 to 1"},
        {"type: Clip\ntracks: {Hip: {turn: [[0, 1, 2, 3, 4]]}}", ":2: a key is a time and up to three numbers"},
        {"type: Clip\ntracks: {Hip: {scale: [[0, 1, 2]]}}", ":2: a scale is one number or three"},
        {"like: broken{}", "contains itself"},
        {"", ":1: expected a map"},
        {aliasBomb, ":7: aliases make over 1000000 values"},
    };
    int index = 0;
    for (const auto& [yaml, message] : cases) {
        const std::string path = fmt::format("broken{}", ++index);
        // This document has to be like itself, so its text is made from the path chosen for it.
        const bool namesItself = yaml.starts_with("like");
        Global<Content>().AddText(path, namesItself ? "like: " + path : yaml);
        EXPECT_THAT([&] { Content::Load<Asset>(path); },
                    testing::ThrowsMessage<DataError>(testing::AllOf(HasSubstr(path + ".yaml:"), HasSubstr(message))));
    }
    const int objects = Global<World>().ObjectCount();
    EXPECT_THAT([&] { Spawn("\nPot: {lid: Cap}"); },
                testing::ThrowsMessage<DataError>(HasSubstr(":2: there is no object 'Cap'")));
    EXPECT_THAT([&] { Spawn("\nPot: {paint: white}\nPot#2: {paint: mauve}"); },
                testing::ThrowsMessage<DataError>(HasSubstr(":3: the palette has no colour 'mauve'")));
    EXPECT_EQ(Global<World>().ObjectCount(), objects);
}

} // namespace
} // namespace greenhold
