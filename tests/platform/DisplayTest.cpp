#include "platform/Display.h"

#include <fmt/format.h>
#include <png.h>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Model.h"
#include "engine/render/Portrait.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "platform/DataDirectory.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

constexpr int Size = 64;

// Shows a picture over the whole screen.
struct Poster : Drawable {
    void Draw(const Camera&, DrawList&) override {}
    void DrawOverlay(DrawList& list) override {
        const auto corner = [](float u, float v) { return FlatVertex{{u * Size, (1 - v) * Size, 0}, {u, v}}; };
        list.AddQuad({.Image = Image}, {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
    }

    std::shared_ptr<const Texture> Image;
};

class DisplayTest : public EngineTest {
protected:
    explicit DisplayTest(float sceneScale = 1) : Output(Display::Mode::Offscreen, glm::ivec2(Size), sceneScale) {
        Global<Screen>().Size = Output.ScreenSize();
        Global<Content>().AddText("models/flag", R"(
            shapes:
              - {box: [2, 1, 1], at: [0, 0.5, 0], colour: "#FF0000", glow: 1, shade: 0}
              - {box: [2, 1, 1], at: [0, -0.5, 0], colour: "#00FF00", glow: 1, shade: 0})");
    }

    // Sees two metres each way from the origin.
    Camera& AddCamera() {
        return Spawn(
                   "{at: [0, 0, -9], Camera: {orthographic: true, orthographicSize: 2, clear: Solid, "
                   "background: '#0000FF'}}")
            .Require<Camera>();
    }

    // The flag twice: in the world, and 20 m behind it and a metre up in the interface's layer, which a higher camera
    // draws over the world.
    void FlagUnderAnInterfaceFlag() {
        Camera& upper = AddCamera();
        upper.Order = 1;
        upper.Clear = Backdrop::Keep;
        upper.Layers = LayerMask::Of({"UI"});
        AddCamera().Layers = ~upper.Layers;
        Spawn("Renderer: {model: models/flag}");
        Spawn("{layer: UI, at: [0, 1, 20], Renderer: {model: models/flag}}");
    }

    Vec3 ColourAt(Vec2 viewport) {
        Output.Draw();
        return ColourIn(*Output.Capture(), viewport);
    }

    static Vec3 ColourIn(const Texture& picture, Vec2 viewport) {
        const auto pixel =
            picture.Pixels().subspan(4 * (FloorToInt((1 - viewport.y) * Size) * Size + FloorToInt(viewport.x * Size)));
        return Vec3(pixel[0], pixel[1], pixel[2]) / 255.f;
    }

    // The strong channels, from the top of the screen's middle column to its foot.
    std::string Column() {
        std::string seen;
        for (const float height : {0.98f, 0.6f, 0.4f, 0.02f}) {
            const Vec3 colour = ColourAt({0.5f, height});
            for (int channel = 0; channel < 3; ++channel) {
                if (colour[channel] > 0.4f) seen += "RGB"[channel];
            }
            seen += ' ';
        }
        return seen;
    }

    Display Output;
};

TEST_F(DisplayTest, ARenderersOwnSettingsShowInThePicture) {
    AddCamera();
    Renderer& flag = Spawn("Renderer: {model: models/flag}").Require<Renderer>();
    EXPECT_EQ(Column(), "B R G B ");
    flag.CutHeight = -0.01f;
    EXPECT_EQ(Column(), "B B G B ");
    flag.CutHeight.reset();
    flag.Flash = Colour::White();
    EXPECT_EQ(Column(), "B RGB RGB B ");
    flag.Flash.A = 0;
    flag.Tint.A = 0.5f;
    EXPECT_EQ(Column(), "B RB GB B ");
    flag.OwnMaterial().Parameters.SetFloat(parameter::Cutout, 1);
    EXPECT_EQ(Column(), "B B B B ");
}

TEST_F(DisplayTest, AHigherCameraDrawsItsLayersOverTheLowerOnes) {
    FlagUnderAnInterfaceFlag();
    EXPECT_EQ(Column(), "R G G B ");
}

TEST_F(DisplayTest, TargetsAndPortraitsAreUprightAndReadyInTheFirstFrame) {
    AddCamera().Layers = {};
    Poster& poster = Spawn("{}").Add<Poster>();
    Global<Content>().AddText("portraits/flag", "{model: models/flag, yaw: 0, pitch: 0, zoom: 0.7}");
    poster.Image = Content::Load<Portrait>("portraits/flag").Image();
    EXPECT_GT(ColourAt({0.5f, 0.6f}).r, 0.9f);
    EXPECT_EQ(Column(), "B R G B ");

    Camera& filming = AddCamera();
    filming.Order = 1;
    poster.Image = filming.Target = Texture::MakeTarget(32, 32);
    Spawn("{at: [0, 1, 0], Renderer: {model: models/flag}}");
    EXPECT_GT(ColourAt({0.5f, 0.6f}).g, 0.9f);
    EXPECT_EQ(Column(), "R G B B ");
}

TEST_F(DisplayTest, TheGroundTurnsGreenWhereItsMapSaysAndLiesInBluishShadow) {
    Spawn(
        "{at: [0, 20, 0], turn: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 10, "
        "layers: {except: [Biomes]}}}");
    Spawn("{like: templates/world/ground, Sun: {direction: [1, -1, 0]}}");
    const Vec2 middle(0.5f);
    const Vec3 sand = ColourAt(middle);
    EXPECT_GT(sand.r, sand.g);

    Object& roof = Spawn("{at: [-5, 5, 0], scale: 2, Renderer: {model: models/flag}}");
    const Vec3 kept = ColourAt(middle) / sand;
    EXPECT_LT(kept.r, 0.8f);
    EXPECT_GT(kept.b, kept.r);
    roof.SetActive(false);

    // The patch reaches the ground only through a map filmed from above.
    Object& patch = Spawn("{layer: Biomes, scale: 5, GreenPatch: {radius: 1}}");
    EXPECT_GT(sand.r, ColourAt(middle).g) << "the main camera shows no disc of its own";
    Camera& mapping = Spawn(
                          "{at: [0, 50, 0], turn: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 10, "
                          "clear: Solid, layers: Biomes}}")
                          .Require<Camera>();
    mapping.Target = Texture::MakeTarget(64, 64, Texture::Sampling::Clamped);
    ShaderParameters& globals = Global<Stage>().Parameters;
    globals.SetTexture("_GreenMap", mapping.Target);
    globals.SetVector("_CamSize", Vec4(1.f / 20, 1.f / 20, 0, 0));
    globals.SetVector("_PivotPos", Vec4(-10, -10, 0, 0));
    EXPECT_GT(ColourAt(middle).g, ColourAt(middle).r);
    EXPECT_GT(ColourAt({0.05f, 0.05f}).r, ColourAt({0.05f, 0.05f}).g);
    // The map is drawn again only when what it shows has changed: the patch moved away and back.
    const int keptCalls = Output.Draw().DrawCalls;
    patch.SetPosition({7, 0, 0});
    EXPECT_GT(Output.Draw().DrawCalls, keptCalls);
    EXPECT_GT(ColourIn(*Output.Capture(), middle).r, ColourIn(*Output.Capture(), middle).g);
    EXPECT_EQ(Output.Draw().DrawCalls, keptCalls);
    patch.SetPosition({0, 0, 0});
    EXPECT_GT(ColourAt(middle).g, ColourAt(middle).r);
    // Moved off its place, the map leaves the middle dry.
    globals.SetVector("_PivotPos", Vec4(0, 0, 0, 0));
    EXPECT_GT(ColourAt(middle).r, ColourAt(middle).g);
    globals.SetVector("_CamSize", Vec4(0));
    globals.SetTexture("_GreenMap", nullptr);
}

// What keeps still is drawn into the sun's view once and kept, also while the camera moves and the sun's view with it;
// what moves takes its shadow along and leaves none behind, also when something that had kept still moves again, and
// when a second view with shadows of its own is drawn into a picture before the screen's in each frame. Each picture
// is the one drawn with nothing kept.
TEST_F(DisplayTest, ShadowsGoWithWhatMovesAndStayWithWhatKeepsStill) {
    Global<Content>().AddText("models/slab", R"(shapes: [{box: [4, 1, 2], colour: "#808080"}])");
    Object& eye = Spawn(
        "{at: [0, 20, 0], turn: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 10, "
        "layers: {except: [Biomes]}}}");
    Spawn("{like: templates/world/ground, Sun: {direction: [1, -1, 0]}}");
    Spawn("{at: [-5, 5, 5], Renderer: {model: models/slab}}");
    // Reaching far out of the sun's view, to come further into it as the camera moves.
    Global<Content>().AddText("models/rail", R"(shapes: [{box: [1, 1, 30], colour: "#808080"}])");
    Spawn("{at: [3, 1, 13], Renderer: {model: models/rail}}");
    Spawn("{at: [13, 1, 2], turn: [0, 90, 0], Renderer: {model: models/rail}}");
    Object& mover = Spawn("{at: [-5, 5, -5], scale: 2, Renderer: {model: models/flag}}");
    const auto shadedPlaces = [](const Texture& picture) {
        const float sunlit = ColourIn(picture, {0.9f, 0.5f}).r;
        return (ColourIn(picture, {0.5f, 0.25f}).r < sunlit * 0.8f) +
               (ColourIn(picture, {0.5f, 0.75f}).r < sunlit * 0.8f);
    };
    // A sun's view of another size keeps nothing of the one before, so the picture after one is drawn afresh.
    Camera& lens = eye.Require<Camera>();
    const auto drawnAfresh = [&] {
        lens.OrthographicSize = 14;
        Output.Draw();
        Output.Draw();
        lens.OrthographicSize = 10;
        EXPECT_TRUE(Output.Draw().ShadowsDrawnWhole);
        return Output.Capture();
    };
    const auto frames = [&](int count, Vec3 step) {
        for (int frame = 0; frame < count; ++frame) {
            mover.SetLocalPosition(mover.LocalPosition() + step);
            Output.Draw();
        }
        return Output.Capture();
    };

    for (const bool twoViews : {false, true}) {
        if (twoViews) {
            Spawn(
                "{at: [4, 12, 3], turn: [60, 20, 0], Camera: {orthographic: true, orthographicSize: 6, "
                "layers: {except: [Biomes]}}}")
                .Require<Camera>()
                .Target = Texture::MakeTarget(32, 32);
        }
        EXPECT_EQ(shadedPlaces(*frames(3, Vec3(0))), 2) << twoViews;
        const auto moved = frames(5, {2, 0, 0});
        EXPECT_EQ(shadedPlaces(*moved), 1) << twoViews << ": the moved flag's shadow went with it";
        EXPECT_TRUE(std::ranges::equal(moved->Pixels(), drawnAfresh()->Pixels())) << twoViews;
        frames(3, Vec3(0));
        const auto back = frames(2, {-5, 0, 0});
        EXPECT_EQ(shadedPlaces(*back), 2) << twoViews;
        EXPECT_TRUE(std::ranges::equal(back->Pixels(), drawnAfresh()->Pixels())) << twoViews;

        // The camera goes one way and back, and the flag along with it: the sun's view moves by whole texels, and the
        // slab's shadow is kept, moved by as many.
        for (const Vec3& step : {Vec3(0.93f, 0, 0.87f), Vec3(-0.89f, 0, -0.97f)}) {
            Output.Draw();
            for (int frame = 0; frame < 4; ++frame) {
                eye.SetLocalPosition(eye.LocalPosition() + step);
                mover.SetLocalPosition(mover.LocalPosition() + step);
                EXPECT_FALSE(Output.Draw().ShadowsDrawnWhole) << twoViews << ", frame " << frame;
            }
            const auto panned = Output.Capture();
            EXPECT_TRUE(std::ranges::equal(panned->Pixels(), drawnAfresh()->Pixels())) << twoViews << ", " << step.x;
        }
        eye.SetLocalPosition({0, 20, 0});
        mover.SetLocalPosition({-5, 5, -5});
    }
}

// From their second frame things that keep still share a draw, turned, scaled, mirrored and tinted as they were; what
// moves keeps its own until it stops, and is then drawn where it stopped.
TEST_F(DisplayTest, WhatKeepsStillSharesADrawAndLooksAsItDidApart) {
    Global<Content>().AddText("models/block", R"(shapes: [{box: [1, 1, 1], colour: "#C08040"}])");
    Global<Content>().AddText("models/wedge", R"(shapes: [{wedge: [1, 1, 1], colour: "#40A0C0"}])");
    Spawn("Sun: {direction: [-0.5, -0.8, 0.4]}");
    // Looking down at a slant on a few metres about (10, 0, 10), all of it in one stretch of ground.
    Spawn(
        "{at: [10, 7, 4], turn: [45, 0, 0], Camera: {orthographic: true, orthographicSize: 2, clear: Solid, "
        "background: '#000000'}}");
    const auto add = [&](std::string_view model, std::string_view placing) -> Object& {
        return Spawn(fmt::format("{{{}, Renderer: {{model: models/{}, shadow: None}}}}", placing, model));
    };
    add("block", "at: [9, 0, 9], turn: [10, 30, 0], scale: [0.8, 1.2, 0.6]");
    add("wedge", "at: [11, 0, 11], turn: [0, -20, 0], scale: [-0.7, 0.9, 0.8]");
    add("wedge", "at: [11, 0, 9]").Require<Renderer>().Tint = Colour::From(Vec4(0.5f, 1, 0.25f, 1));
    Object& mover = add("flag", "at: [9, 0, 11], scale: 0.6");
    const auto differing = [](const Texture& a, const Texture& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.Pixels().size(); ++i) count += std::abs(a.Pixels()[i] - b.Pixels()[i]) > 2;
        return count;
    };

    EXPECT_EQ(Output.Draw().DrawCalls, 4);
    const auto first = Output.Capture();
    EXPECT_EQ(Output.Draw().DrawCalls, 1);
    EXPECT_EQ(differing(*first, *Output.Capture()), 0);
    for (int frame = 0; frame < 3; ++frame) {
        mover.Translate({0.2f, 0, 0});
        EXPECT_EQ(Output.Draw().DrawCalls, 2) << frame;
    }
    const auto moved = Output.Capture();
    EXPECT_GT(differing(*first, *moved), 0);
    EXPECT_EQ(Output.Draw().DrawCalls, 1);
    EXPECT_EQ(differing(*moved, *Output.Capture()), 0);
}

// Holds a figure at rest in its one bone.
struct AtRest : Poser {
    std::span<const Mat4> Skinning() override { return {&Rest, 1}; }
    Mat4 Rest{1};
};

// Seen from close by a figure takes the sun at each pixel, from further off at the corners of its finer form, and from
// far off at those of its coarse form.
TEST_F(DisplayTest, AFigureNearOrFarStandsInTheShadeOfWhatIsAboveIt) {
    Global<Content>().AddText("models/block", R"(shapes: [{box: [1, 1, 1], at: [0, 0.5, 0], colour: "#808080"}])");
    Spawn("{like: templates/world/ground, Sun: {direction: [1, -1, 0]}}");
    AtRest pose;
    Renderer& figure = Spawn("Renderer: {model: models/block}").Require<Renderer>();
    figure.SetPoser(&pose);
    for (const float reach : {6.f, 10.f, 14.f}) {
        Object& eye =
            Spawn(fmt::format("{{at: [0, 20, 0], turn: [90, 0, 0], Camera: {{orthographic: true, "
                              "orthographicSize: {}, layers: {{except: [Biomes]}}}}}}",
                              reach));
        const Vec3 sunlit = ColourAt(Vec2(0.5f));
        Object& roof = Spawn("{at: [-5, 5, 0], scale: 2, Renderer: {model: models/flag}}");
        const Vec3 shaded = ColourAt(Vec2(0.5f));
        EXPECT_LT(shaded.r, sunlit.r * 0.8f) << reach;
        EXPECT_GT(shaded.b / shaded.r, sunlit.b / sunlit.r) << reach << ": the shade is bluish";
        roof.SetActive(false);
        eye.SetActive(false);
    }
    figure.SetPoser(nullptr);
}

// Glows over smoke over a backdrop, as particles and bars lie over each other in a raid.
struct Layers : Drawable {
    void Draw(const Camera&, DrawList&) override {}
    void DrawOverlay(DrawList& list) override {
        const auto band = [&](float from, float to, Colour colour, BlendMode blend) {
            const auto corner = [&](float u, float v) {
                return FlatVertex{{Lerp(from, to, u) * Size, v * Size, 0}, {u, v}, Pack(colour)};
            };
            list.AddQuad({.Blend = blend}, {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
        };
        band(0, 1, {0, 0, 1, 1}, BlendMode::Alpha);
        band(0, 0.5f, {1, 0, 0, 0.5f}, BlendMode::Additive);
        band(0.25f, 1, {0, 1, 0, 0.5f}, BlendMode::Alpha);
        band(0.75f, 1, {1, 0, 0, 1}, BlendMode::Additive);
    }
};

TEST_F(DisplayTest, AlphaAndAdditiveFlatsShareADrawAndBlendAsEachAsks) {
    Spawn("{}").Add<Layers>();
    EXPECT_EQ(Output.Draw().DrawCalls, 1);
    for (const auto& [x, expected] : std::initializer_list<std::pair<float, Vec3>>{
             {0.1f, {0.5f, 0, 1}}, {0.4f, {0.25f, 0.5f, 0.5f}}, {0.6f, {0, 0.5f, 0.5f}}, {0.9f, {1, 0.5f, 0.5f}}}) {
        const Vec3 seen = ColourAt({x, 0.5f});
        EXPECT_LT(glm::length(seen - expected), 0.02f) << x << ": " << seen.r << ' ' << seen.g << ' ' << seen.b;
    }
}

// A white sheet across the view at that depth, hidden behind what stands in front of it, as a hit point bar is.
struct Sheet : Drawable {
    void Draw(const Camera&, DrawList& list) override {
        const auto corner = [&](float x, float y) { return FlatVertex{{x, y, Depth}, {0, 0}}; };
        list.AddQuad({.DepthTest = true}, {corner(-2, -2), corner(2, -2), corner(2, 2), corner(-2, 2)});
    }

    float Depth = 0;
};

// A red line one pixel wide down the screen.
struct Line : Drawable {
    void Draw(const Camera&, DrawList&) override {}
    void DrawOverlay(DrawList& list) override {
        const auto corner = [](float x, float y) { return FlatVertex{{x, y, 0}, {0, 0}, {255, 0, 0, 255}}; };
        list.AddQuad({}, {corner(31, 0), corner(32, 0), corner(32, Size), corner(31, Size)});
    }
};

class EnlargedDisplayTest : public DisplayTest {
protected:
    EnlargedDisplayTest() : DisplayTest(0.75f) {}
};

TEST_F(EnlargedDisplayTest, TheSceneIsEnlargedUnderASharpInterfaceAndHidesWhatIsDrawnBehindIt) {
    AddCamera();
    Spawn("Renderer: {model: models/flag}");
    EXPECT_EQ(Column(), "B R G B ");
    Sheet& sheet = Spawn("{}").Add<Sheet>();
    sheet.Depth = 5;
    EXPECT_EQ(Column(), "RGB R G RGB ");
    sheet.Depth = -5;
    EXPECT_EQ(Column(), "RGB RGB RGB RGB ");
    sheet.Owner().SetActive(false);

    Spawn("{}").Add<Line>();
    const float pixel = 1.f / Size;
    EXPECT_EQ(ColourAt({31.5f * pixel, 0.02f}), Vec3(1, 0, 0));
    for (const float x : {30.5f, 32.5f}) EXPECT_EQ(ColourAt({x * pixel, 0.02f}), Vec3(0, 0, 1)) << x;
}

TEST_F(EnlargedDisplayTest, MeshesOverTheSceneAreDrawnWholeOverItFromTheFrameAfterTheyCame) {
    FlagUnderAnInterfaceFlag();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Column(), "R G G B ") << frame;
}

// A red square over a band of half white, and a green one that moves over them.
struct Marks : Drawable {
    void Draw(const Camera&, DrawList&) override {}
    void DrawOverlay(DrawList& list) override {
        const auto square = [&](float left, float foot, float width, PackedColour colour) {
            const auto corner = [&](float x, float y) {
                return FlatVertex{{left + x * width, foot + y * width, 0}, {x, y}, colour};
            };
            list.AddQuad({}, {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
        };
        square(0, 24, 64, {255, 255, 255, 128});
        square(8, 28, 8, {255, 0, 0, 255});
        square(Moving, 28, 8, {0, 255, 0, 255});
    }

    float Moving = 40;
};

// The interface's picture is kept from frame to frame and drawn again where it changes; it looks as drawn afresh.
TEST_F(EnlargedDisplayTest, TheInterfaceShowsWhatChangesAndWhereItWasWhatLiesBelow) {
    AddCamera();
    Marks& marks = Spawn("{}").Add<Marks>();
    const float pixel = 1.f / Size;
    const auto colourAt = [&](float x) { return ColourAt({x * pixel, 0.5f}); };
    // The camera's blue under the band.
    const Vec3 band(0.5f, 0.5f, 1);
    for (const float moving : {40.f, 40.f, 48.f, 24.f, 24.f}) {
        marks.Moving = moving;
        for (float x = 2; x < Size; x += 4) {
            const bool green = x >= moving && x < moving + 8;
            const Vec3 expected = green ? Vec3(0, 1, 0) : x >= 8 && x < 16 ? Vec3(1, 0, 0) : band;
            EXPECT_LT(glm::length(colourAt(x) - expected), 0.02f) << "moved to " << moving << ", at " << x;
        }
    }
}

// The enlarged scene has one sample a pixel; its edges are smoothed, so that a slanting edge rises evenly from column
// to column rather than in a staircase of the scene's texels.
TEST_F(EnlargedDisplayTest, ASlantingEdgeRisesEvenlyAcrossTheColumns) {
    AddCamera();
    Spawn("{turn: [0, 0, 8], Renderer: {model: models/flag}}");
    Output.Draw();
    const auto picture = Output.Capture();
    // How far down each column the blue above the flag reaches, in pixels, with the blended pixels counted in part.
    std::vector<float> heights;
    for (int x = 20; x <= 38; ++x) {
        float blue = 0;
        for (int y = 4; y < 28; ++y) {
            const Vec3 colour = ColourIn(*picture, {(x + 0.5f) / Size, 1 - (y + 0.5f) / Size});
            blue += colour.b / std::max(colour.r + colour.b, 1e-3f);
        }
        heights.push_back(blue);
    }
    const auto count = static_cast<float>(heights.size());
    float meanX = 0;
    float meanHeight = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        meanX += static_cast<float>(i) / count;
        meanHeight += heights[i] / count;
    }
    float covariance = 0;
    float spread = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        covariance += (static_cast<float>(i) - meanX) * (heights[i] - meanHeight);
        spread += (static_cast<float>(i) - meanX) * (static_cast<float>(i) - meanX);
    }
    const float slope = covariance / spread;
    EXPECT_NEAR(std::abs(slope), std::tan(glm::radians(8.f)), 0.03f);
    float worst = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        worst = std::max(worst, std::abs(heights[i] - meanHeight - slope * (static_cast<float>(i) - meanX)));
    }
    EXPECT_LT(worst, 0.3f);
}

TEST_F(EnlargedDisplayTest, TheFirstFrameIsSunlitAndShadowed) {
    Spawn(
        "{at: [0, 20, 0], turn: [90, 0, 0], Camera: {orthographic: true, orthographicSize: 10, "
        "layers: {except: [Biomes]}}}");
    Spawn("{like: templates/world/ground, Sun: {direction: [1, -1, 0]}}");
    Spawn("{at: [-5, 5, 0], scale: 2, Renderer: {model: models/flag}}");
    Output.Draw();
    const auto picture = Output.Capture();
    const Vec3 shaded = ColourIn(*picture, {0.5f, 0.5f}) / ColourIn(*picture, {0.9f, 0.9f});
    EXPECT_LT(shaded.r, 0.8f);
}

TEST_F(DisplayTest, TheSkyIsHazeBelowTheHorizonAndBluesAboveIt) {
    auto& eye = Spawn("{at: [0, 5, 0], turn: [90, 0, 0], Camera: {clear: Sky}}");
    const Vec3 haze(Daylight{}.Haze.R, Daylight{}.Haze.G, Daylight{}.Haze.B);
    for (const float height : {0.02f, 0.98f}) EXPECT_LT(glm::length(ColourAt({0.5f, height}) - haze), 0.02f) << height;
    eye.SetLocalRotation(Quat(1, 0, 0, 0));
    EXPECT_LT(glm::length(ColourAt({0.5f, 0.02f}) - haze), 0.02f);
    EXPECT_GT(ColourAt({0.5f, 0.98f}).b, haze.b + 0.1f);
}

// The pixels of a PNG file, read by the library's own reader, with the file's kind of colour.
std::pair<std::vector<std::uint8_t>, std::uint32_t> ReadPng(const std::filesystem::path& file) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    const std::uint32_t kind = image.format;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return {pixels, kind};
}

TEST_F(DisplayTest, AShotReadsBackAsItWasDrawnAndAPictureKeepsItsTransparency) {
    FlagUnderAnInterfaceFlag();
    Output.Draw();
    const auto drawn = Output.Capture();
    Texture seeThrough(3, 2);
    seeThrough.Write(0, 0, 3, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 9, 9, 9, 0});

    TemporaryDirectory folder;
    Output.SavePng(folder.Path() / "shot.png");
    WritePng(seeThrough, folder.Path() / "see-through.png");
    const auto [shot, shotKind] = ReadPng(folder.Path() / "shot.png");
    EXPECT_TRUE(std::ranges::equal(shot, drawn->Pixels()));
    EXPECT_EQ(shotKind & PNG_FORMAT_FLAG_ALPHA, 0u) << "an opaque shot needs no alpha";
    const auto [picture, pictureKind] = ReadPng(folder.Path() / "see-through.png");
    EXPECT_TRUE(std::ranges::equal(picture, seeThrough.Pixels()));
    EXPECT_NE(pictureKind & PNG_FORMAT_FLAG_ALPHA, 0u);
}

TEST_F(DisplayTest, APictureThatCannotBeWrittenIsAnError) {
    Output.Draw();
    EXPECT_THROW(Output.SavePng("/no-such-folder/shot.png"), std::runtime_error);
}

} // namespace
} // namespace greenhold
