// Built-in meshes and text layout, headless (no GL needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextLayout.h"

using namespace kestra;

namespace {
// The expected bounds of one built-in mesh, with min and max as opposite corners.
struct MeshCase {
    PrimitiveMesh kind;
    Vec3 min, max;
};
}  // namespace

TEST(RenderMeshTest, EveryMeshHasItsSizeUnitNormalsAndOutwardClockwiseFaces) {
    const MeshCase cases[] = {
        {PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MeshData& m = BuiltinMesh(c.kind);
        // Normals are parallel to positions, and the loops below index both with the same number.
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starting from inverted extremes lets the first vertex replace both corners.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < m.positions.size(); ++i) {
            Vec3 p = m.positions[i];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(m.normals[i].Length(), 1, 1e-4);
        }
        for (float d :
             {lo.x - c.min.x, lo.y - c.min.y, lo.z - c.min.z, hi.x - c.max.x, hi.y - c.max.y, hi.z - c.max.z})
            EXPECT_NEAR(d, 0, 1e-4);
        Vec3 bmin, bmax;
        MeshBounds(m, bmin, bmax);
        // Compared without a tolerance: both sides pick their extremes from the same stored
        // floats, so no rounding comes between them.
        EXPECT_EQ(bmin, lo);
        EXPECT_EQ(bmax, hi);
        int inward = 0;
        // The cross product of two edges points to the side from which the corners run clockwise,
        // given x right, y up and z away. For (0,0,0), (0,1,0), (1,1,0) it is (0,0,-1), towards a
        // viewer looking along +z. A negative dot product with the vertex normal thus marks a face
        // wound the wrong way.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 cc = m.positions[m.indices[i + 2]];
            Vec3 face = (b - a).Cross(cc - a);
            // The squared length is four times the squared area, so this passes over triangles too
            // thin for their direction to mean anything.
            if (face.SqrLength() < 1e-12f) continue;  // the poles' slivers
            if (face.Dot(m.normals[m.indices[i]]) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    // The quad faces a camera looking along +z.
    EXPECT_EQ(BuiltinMesh(PrimitiveMesh::Quad).normals[0], Vec3(0, 0, -1));
}

TEST(RenderMeshTest, Utf8DecodesAndBadBytesReadAsQuestionMarks) {
    // C3 A9 joins to 3 * 64 + 0x29 = 0xE9, and E2 82 AC to 2 * 4096 + 2 * 64 + 0x2C = 0x20AC.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
    // FF can't start a sequence, and the final C3 lacks its second byte. Each gives one question
    // mark, and the z between them survives.
    EXPECT_EQ(DecodeUtf8("\xFFz\xC3"), (std::vector<uint32_t>{'?', 'z', '?'}));
}

class TextLayoutTest : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so the tests below can use the atlas and
    // the laid out glyphs.
    void SetUp() override {
        if (!FontAtlas::Get(FontStyle::Normal, 20)) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Text label;
};

TEST_F(TextLayoutTest, LinesWrapAtTheWidthAndBreakAtNewLines) {
    label.text = "one two three four five six seven";
    label.fontSize = 20;
    UiRect narrow{0, 0, 120, 200};
    TextLayoutResult r = LayoutText(label, narrow, 1);
    EXPECT_GT(r.lines, 2);
    // The right edge may be overrun by one unit at most.
    for (const PlacedGlyph& g : r.glyphs) EXPECT_LE(g.x1, narrow.xMax() + 1);
    label.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(label, narrow, 1).lines, 1);
    // Overflow is still set here, so the three lines come from the new lines alone and not from
    // wrapping.
    label.text = "a\nb\nc";
    EXPECT_EQ(LayoutText(label, narrow, 1).lines, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    label.text = "Hi";
    label.fontSize = 20;
    // The rectangle is centred on the origin with y upwards: x from -100 to 100, y from -50 to 50.
    UiRect rect{-100, -50, 200, 100};
    // Sets the label's alignment as a side effect, then returns the smallest rectangle around all
    // placed glyphs. Width and height are taken after the loop, once the lower left corner is
    // final.
    auto extent = [&](TextAnchor a) {
        label.alignment = a;
        TextLayoutResult r = LayoutText(label, rect, 1);
        UiRect box{1e9f, 1e9f, 0, 0};
        float x1 = -1e9f, y1 = -1e9f;
        for (const PlacedGlyph& g : r.glyphs) {
            box.x = std::min(box.x, g.x0);
            box.y = std::min(box.y, g.y0);
            x1 = std::max(x1, g.x1);
            y1 = std::max(y1, g.y1);
        }
        box.width = x1 - box.x;
        box.height = y1 - box.y;
        return box;
    };
    UiRect ul = extent(TextAnchor::UpperLeft), mc = extent(TextAnchor::MiddleCenter),
           lr = extent(TextAnchor::LowerRight);
    EXPECT_NEAR(ul.x, -100, 3);
    EXPECT_NEAR(ul.yMax(), 50, 6);
    EXPECT_NEAR(mc.center().x, 0, 3);
    EXPECT_NEAR(mc.center().y, 0, 6);
    EXPECT_NEAR(lr.xMax(), 100, 3);
    EXPECT_NEAR(lr.y, -50, 8);
    // Twice the pixels per unit: a sharper atlas, the same place in units.
    label.alignment = TextAnchor::UpperLeft;
    // A font size of 20 at 2 pixels per unit asks for the 40 pixel atlas, while glyph positions
    // stay in units and so match those at scale 1.
    TextLayoutResult sharp = LayoutText(label, rect, 2);
    EXPECT_EQ(sharp.atlas->pixelSize(), 40);
    EXPECT_NEAR(sharp.glyphs[0].x0, LayoutText(label, rect, 1).glyphs[0].x0, 1);
}

// Every glyph of every range fits its atlas, without overlapping another, and its box holds
// ink; the pixels can be let go once uploaded while the metrics stay.
TEST_F(TextLayoutTest, AtlasesHoldEveryGlyphAndKeepTheirMetricsWithoutPixels) {
    const uint32_t probes[] = {'A', 'g', '@', 0xE9 /* é */, 0x20AC /* € */, 0x2026 /* … */};
    for (auto [style, size] : {std::pair{FontStyle::Normal, 9}, std::pair{FontStyle::Bold, 37},
                               std::pair{FontStyle::Normal, 131}}) {
        SCOPED_TRACE(size);
        FontAtlas* atlas = FontAtlas::Get(style, size);
        ASSERT_NE(atlas, nullptr);
        const int w = atlas->width(), h = atlas->height();
        // The atlas is square or twice as wide as high.
        EXPECT_TRUE(w == h || w == 2 * h) << w << "x" << h;
        // One byte of coverage per pixel, row after row, so pixel (x, y) is at y * w + x.
        ASSERT_EQ(atlas->coverage().size(), static_cast<size_t>(w) * h);
        std::vector<GlyphQuad> quads;
        for (uint32_t cp : probes) {
            GlyphQuad q;
            ASSERT_TRUE(atlas->Quad(cp, q)) << cp;
            // The box in pixels of the atlas, rows from the top.
            int x0 = static_cast<int>(std::lround(q.u0 * w)), x1 = static_cast<int>(std::lround(q.u1 * w));
            int y0 = static_cast<int>(std::lround(q.v1 * h)), y1 = static_cast<int>(std::lround(q.v0 * h));
            // The box is half open: x1 and y1 lie one past the last pixel, and an empty box fails.
            ASSERT_TRUE(0 <= x0 && x0 < x1 && x1 <= w && 0 <= y0 && y0 < y1 && y1 <= h) << cp;
            int ink = 0;
            // Each comparison adds 0 or 1, so this counts the pixels that are more than half
            // covered.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ink += atlas->coverage()[static_cast<size_t>(y) * w + x] > 128;
            EXPECT_GT(ink, 0) << cp;
            // Two boxes are apart if one ends before the other starts on either axis; touching
            // edges are allowed. The quad is stored only afterwards, so it is never compared with
            // itself.
            for (const GlyphQuad& other : quads)
                EXPECT_TRUE(q.u1 <= other.u0 || other.u1 <= q.u0 || q.v0 <= other.v1 || other.v0 <= q.v1)
                    << cp;
            quads.push_back(q);
        }
        float advance = atlas->Advance('W');
        // This has to be a copy, because the atlas lets go of its own pixels in the next step.
        const std::vector<uint8_t> pixels = atlas->coverage();
        atlas->ReleaseCoverage();
        // Checked before coverage() is called again, since that call brings the pixels back. The
        // metrics in between are read while none are held.
        EXPECT_FALSE(atlas->holdsCoverage());
        EXPECT_EQ(atlas->Advance('W'), advance);
        GlyphQuad again;
        ASSERT_TRUE(atlas->Quad(probes[0], again));
        EXPECT_EQ(again.u0, quads[0].u0);
        EXPECT_EQ(again.x1, quads[0].x1);
        // Asked for again (a later renderer with a context of its own): the same pixels.
        EXPECT_EQ(atlas->coverage(), pixels);
        EXPECT_TRUE(atlas->holdsCoverage());
    }
}

namespace {
// A glyph's box in the atlas's pixels, rows from the top.
struct GlyphBox {
    // x1 and y1 are exclusive, so the last pixel of the box is at x1 - 1, y1 - 1.
    int x0, y0, x1, y1;
};
GlyphBox BoxOf(FontAtlas& atlas, const GlyphQuad& q) {
    const int w = atlas.width(), h = atlas.height();
    return {static_cast<int>(std::lround(q.u0 * w)), static_cast<int>(std::lround(q.v1 * h)),
            static_cast<int>(std::lround(q.u1 * w)), static_cast<int>(std::lround(q.v0 * h))};
}
}  // namespace

// The outline channel holds, at every pixel the glyph covers, a distance no further than its
// coverage says its edge is; thresholded, it grows a stem by the width asked on either side, up
// to the widest the atlas holds.
TEST_F(TextLayoutTest, TheOutlineChannelCoversTheGlyphsAndGrowsThemByTheWidth) {
    for (auto [style, size] : {std::pair{FontStyle::Normal, 20}, std::pair{FontStyle::Bold, 60}}) {
        SCOPED_TRACE(size);
        FontAtlas* atlas = FontAtlas::Get(style, size);
        ASSERT_NE(atlas, nullptr);
        // The widest outline is an eighth of the size but at least 2 pixels: 2.5 at size 20, 7.5
        // at size 60.
        EXPECT_EQ(atlas->maxOutline(), std::max(2.0f, size / 8.0f));
        const std::vector<uint8_t> coverage = atlas->coverage();
        const std::vector<uint8_t>& outline = atlas->outline();
        ASSERT_EQ(outline.size(), coverage.size());
        const float reach = static_cast<float>(atlas->outlineReach());
        int covered = 0;
        for (size_t i = 0; i < coverage.size(); ++i) {
            if (coverage[i] == 0) continue;
            ++covered;
            // Turns the byte back into a distance in pixels from the glyph's edge, negative
            // inside: 0 stands for reach, and 255 for reach - (reach + 1) = -1.
            const float distance = reach - outline[i] / 255.0f * (reach + 1);
            // A fully covered pixel puts the edge half a pixel outside its centre, at -0.5, and a
            // half covered one at about 0. The last term allows for one step of the byte, which
            // spans (reach + 1) / 255 pixels.
            ASSERT_LE(distance, 0.5f - coverage[i] / 255.0f + (reach + 1) / 255.0f) << i;
        }
        EXPECT_GT(covered, 0);

        GlyphQuad q;
        ASSERT_TRUE(atlas->Quad('l', q));  // a plain stem
        const GlyphBox box = BoxOf(*atlas, q);
        // The middle row crosses the stem alone, so the pixels counted along it give the stem's
        // width.
        const int y = (box.y0 + box.y1) / 2, w = atlas->width();
        int fill = 0;
        for (int x = box.x0; x < box.x1; ++x) fill += coverage[static_cast<size_t>(y) * w + x] > 127;
        ASSERT_GT(fill, 0);
        // The last width is beyond what the atlas holds and must give the same result as
        // maxOutline.
        for (float width : {1.0f, 2.5f, atlas->maxOutline(), atlas->maxOutline() * 3}) {
            SCOPED_TRACE(width);
            // Across the glyph and the room around it (other glyphs lie further along the row).
            int ring = 0;
            // One column more than the reach, so the scan runs past the end of the widest outline
            // on both sides.
            const int room = atlas->outlineReach() + 1;
            for (int x = box.x0 - room; x < box.x1 + room; ++x)
                ring += atlas->OutlineCoverage(x, y, width) > 0.5f;
            // The outline adds its width on the left and on the right. At size 20 a width of 1
            // gives fill + 2, and 7.5 is cut to 2.5 and gives fill + 5. Counting whole pixels can
            // be off by about one.
            EXPECT_NEAR(ring, fill + 2 * std::min(width, atlas->maxOutline()), 1.01);
        }
        // Outside the atlas the coverage reads as zero instead of indexing the pixels; x = -1 and
        // y = height are the first positions beyond it.
        EXPECT_EQ(atlas->OutlineCoverage(-1, y, 1), 0);
        EXPECT_EQ(atlas->OutlineCoverage(0, atlas->height(), 1), 0);
    }
}

// Every glyph has room for the widest outline inside the atlas, and its neighbours are far
// enough away that just beyond that outline's quad (what filtering reads at its edge) the channel
// shows no outline of any glyph.
TEST_F(TextLayoutTest, GlyphsLieFarEnoughApartForTheWidestOutline) {
    for (auto [style, size] : {std::pair{FontStyle::Normal, 9}, std::pair{FontStyle::Bold, 37},
                               std::pair{FontStyle::Normal, 131}}) {
        SCOPED_TRACE(size);
        FontAtlas* atlas = FontAtlas::Get(style, size);
        ASSERT_NE(atlas, nullptr);
        const float widest = atlas->maxOutline();
        // The distance from a glyph's outermost pixels to the ring tested below. A widest outline
        // of 2 gives ceil(3) + 1 = 4 pixels.
        const int m = static_cast<int>(std::ceil(widest + 1)) + 1;
        std::vector<uint32_t> codepoints;
        // The two ranges leave out the space, 32, and the no-break space, 160, which have no ink.
        for (uint32_t cp = 33; cp < 127; ++cp) codepoints.push_back(cp);
        for (uint32_t cp = 161; cp < 256; ++cp) codepoints.push_back(cp);
        for (uint32_t cp : {0x2022u, 0x2026u, 0x20ACu, 0x2605u, 0x2606u}) codepoints.push_back(cp);
        for (uint32_t cp : codepoints) {
            GlyphQuad q;
            // Code points for which the atlas gives no quad are passed over.
            if (!atlas->Quad(cp, q)) continue;
            const GlyphBox b = BoxOf(*atlas, q);
            // The whole ring must lie inside the atlas. Without this check a ring over the border
            // would read zeros there and hide a glyph placed too close to the edge.
            ASSERT_TRUE(b.x0 - m >= 0 && b.y0 - m >= 0 && b.x1 - 1 + m < atlas->width() &&
                        b.y1 - 1 + m < atlas->height())
                << cp;
            float seen = 0;
            // Walks the top and bottom rows of the ring, and the loop after it the left and right
            // columns. The corners are read twice, which does no harm to a maximum.
            for (int x = b.x0 - m; x <= b.x1 - 1 + m; ++x)
                seen = std::max({seen, atlas->OutlineCoverage(x, b.y0 - m, widest),
                                 atlas->OutlineCoverage(x, b.y1 - 1 + m, widest)});
            for (int y = b.y0 - m; y <= b.y1 - 1 + m; ++y)
                seen = std::max({seen, atlas->OutlineCoverage(b.x0 - m, y, widest),
                                 atlas->OutlineCoverage(b.x1 - 1 + m, y, widest)});
            // Exactly zero is asked for: any trace would be this glyph's outline reaching too far
            // or a neighbour's coming too near.
            EXPECT_EQ(seen, 0) << cp;
        }
        atlas->ReleaseCoverage();
        EXPECT_FALSE(atlas->holdsCoverage());
        // The call matters more than its value: reading the outline after the release makes the
        // atlas hold its pixels again, which the next line confirms.
        EXPECT_GT(atlas->OutlineCoverage(0, 0, 0), -1);  // asked for again: rasterised again
        EXPECT_TRUE(atlas->holdsCoverage());
    }
}
