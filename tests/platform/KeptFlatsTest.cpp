/*
 * Feeds small hand-made views to KeptFlats and checks what it reports, without opening a display.
 * Take compares a view with the one from the call before, and answers either that everything
 * changed or which rectangles went stale. Within and Covered then answer from the view last taken,
 * so the order of calls matters throughout. Quads are placed from the screen's foot while the
 * reported rectangles count from its top, and Reach converts between the two.
 */
#include "platform/gl/KeptFlats.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Texture.h"
#include "platform/gl/Rectangles.h"

namespace greenhold {
namespace {

using Pixels = KeptFlats::Pixels;

constexpr glm::ivec2 Screen(64);

// Quads on a screen of 64 pixels, in the interface's pixels, which count from the foot.
struct Square {
    float Left = 0;
    float Foot = 0;
    float Width = 8;
    PackedColour Rgba{255, 255, 255, 255};
    std::shared_ptr<const Texture> Image;
    BlendMode Blend = BlendMode::Alpha;
};

// The depth changes only the projection matrix, not where a quad lands on the screen, so a test
// can pass off the same quads as seen by another camera.
View ViewOf(const std::vector<Square>& quads, float depth = 1) {
    View view{.WorldToClip = glm::orthoLH_NO(0.f, float(Screen.x), 0.f, float(Screen.y), -depth, depth)};
    for (const Square& quad : quads) {
        const auto corner = [&](float x, float y) {
            return FlatVertex{{quad.Left + x * quad.Width, quad.Foot + y * quad.Width, 0}, {x, y}, quad.Rgba};
        };
        view.Flats.AddQuad({.Image = quad.Image, .Blend = quad.Blend},
                           {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
    }
    return view;
}

std::uint64_t VersionOf(const std::shared_ptr<const Texture>& picture) {
    return static_cast<std::uint64_t>(picture->Version());
}

// The device's pixels of a quad, top row first, with the pixel that the kept reach spares on each side.
Pixels Reach(const Square& quad) {
    // For a quad at 4, 4 that is 8 wide, the top is 64 - 12 = 52, and the result is {3, 51, 13,
    // 61}.
    const int top = Screen.y - int(quad.Foot + quad.Width);
    return {int(quad.Left) - 1, top - 1, int(quad.Left + quad.Width) + 1, top + int(quad.Width) + 1};
}

// x and y are the near edges, z and w the far ones; shared edges still count as enclosed.
bool Encloses(Pixels outer, Pixels inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.z >= inner.z && outer.w >= inner.w;
}

TEST(KeptFlatsTest, TellsWhereAViewDiffersFromTheOneBefore) {
    const auto picture = std::make_shared<Texture>(2, 2);
    const Square still{.Left = 4, .Foot = 4};
    const Square pictured{.Left = 4, .Foot = 40, .Image = picture};
    const Square before{.Left = 40, .Foot = 20};
    Square after = before;
    after.Left = 44;
    Square recoloured = before;
    recoloured.Rgba = {255, 0, 0, 255};

    KeptFlats kept;
    EXPECT_TRUE(kept.Take(ViewOf({still, pictured, before}), Screen, VersionOf).Whole) << "the first";
    KeptFlats::Changes changes = kept.Take(ViewOf({still, pictured, before}), Screen, VersionOf);
    EXPECT_FALSE(changes.Whole);
    EXPECT_TRUE(changes.Stale.empty()) << "the same again";

    // Checks both directions: each expected place lies whole within one stale rectangle, and no
    // stale rectangle touches a quad that kept still. Each call also becomes the view that the
    // next one is compared with.
    const auto staleOnly = [&](const std::vector<Square>& quads, std::vector<Pixels> expected, const char* what) {
        const KeptFlats::Changes seen = kept.Take(ViewOf(quads), Screen, VersionOf);
        ASSERT_FALSE(seen.Whole) << what;
        for (const Pixels& place : expected) {
            EXPECT_TRUE(std::ranges::any_of(seen.Stale, [&](Pixels stale) { return Encloses(stale, place); })) << what;
        }
        for (const Square& quad : quads) {
            // A quad overlapping an expected place is excused, as the stale area may rightly reach
            // it.
            const bool changed =
                std::ranges::any_of(expected, [&](Pixels place) { return Overlap(place, Reach(quad)); });
            if (changed) continue;
            EXPECT_FALSE(std::ranges::any_of(seen.Stale, [&](Pixels stale) { return Overlap(stale, Reach(quad)); }))
                << what << ": a quad that kept still at " << quad.Left << ", " << quad.Foot;
        }
    };
    staleOnly({still, pictured, after}, {Reach(before), Reach(after)}, "moved");
    // The view before had the quad at 44, so both that place and the one at 40 must be redrawn.
    staleOnly({still, pictured, recoloured}, {Reach(after), Reach(recoloured)}, "moved back and recoloured");
    // The quads stay identical here; only the picture's version, read through VersionOf, can show
    // the change.
    picture->Write(0, 0, 1, 1, PackedColour{0, 0, 0, 255});
    staleOnly({still, pictured, recoloured}, {Reach(pictured)}, "its picture drawn on");

    // Each of these views differs from the one before in a single respect, so each check has one
    // cause. After Forget even an unchanged view counts as whole.
    EXPECT_TRUE(kept.Take(ViewOf({still, pictured}), Screen, VersionOf).Whole) << "a quad gone";
    EXPECT_TRUE(kept.Take(ViewOf({still, pictured}, 2), Screen, VersionOf).Whole) << "another camera";
    EXPECT_TRUE(kept.Take(ViewOf({still, pictured}, 2), Screen * 2, VersionOf).Whole) << "another screen";
    kept.Forget();
    EXPECT_TRUE(kept.Take(ViewOf({still, pictured}, 2), Screen * 2, VersionOf).Whole) << "forgotten";
}

TEST(KeptFlatsTest, GivesWhatTouchesAnAreaInItsOrderAndAsItBlends) {
    KeptFlats kept;
    kept.Take(ViewOf({{.Left = 0, .Rgba = {1, 0, 0, 255}},
                      {.Left = 40, .Rgba = {2, 0, 0, 255}, .Blend = BlendMode::Additive},
                      {.Left = 44, .Rgba = {3, 0, 0, 255}}}),
              Screen, VersionOf);
    const DrawList part = kept.Within({32, 0, 64, 64});
    // Two quads of six indices each: the first spans 0 to 8 and lies outside the area, which
    // begins at 32.
    ASSERT_EQ(part.Indices().size(), 12u);
    std::vector<std::pair<int, int>> seen;
    for (const std::uint32_t index : part.Indices()) {
        const FlatVertex& vertex = part.Vertices()[index];
        // The red channel serves as the quad's number. Walking the indices rather than the
        // vertices gives the order of drawing, and a quad's six indices fold into one entry. Adds
        // is 255 for the additive quad and 0 for the alpha one.
        if (seen.empty() || seen.back().first != vertex.Rgba[0]) seen.emplace_back(vertex.Rgba[0], vertex.Adds);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 255}, {3, 0}}));
    // This strip falls in the gap between the quads ending at 8 and starting at 40.
    EXPECT_TRUE(kept.Within({20, 0, 30, 64}).Indices().empty());
}

TEST(KeptFlatsTest, CoversEveryTriangleInWholeTilesAndNothingFarFromThem) {
    KeptFlats kept;
    // A tall quad over three rows of tiles, and a small one.
    kept.Take(ViewOf({{.Left = 2, .Foot = 2, .Width = 40}, {.Left = 50, .Foot = 50, .Width = 4}}), Screen, VersionOf);
    // From the top, the tall quad spans rows 22 to 62 and columns 2 to 42, which widen to 16 to 64
    // and 0 to 48 in tiles of 16. Its three rows come back joined as one rectangle. The small
    // quad, at rows 10 to 14, fits in a single tile.
    const std::vector<Pixels> covered = kept.Covered();
    EXPECT_EQ(covered, (std::vector<Pixels>{{48, 0, 64, 16}, {0, 16, 48, 64}}));
}

} // namespace
} // namespace greenhold
