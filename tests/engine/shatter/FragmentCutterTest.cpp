// Cutting an outline into fragments: the pieces tile the outline, carry the art that
// lies in them, and a cut repeats exactly for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Color.h"
#include "engine/physics/FragmentCutter.h"
#include "engine/render/Sprite.h"

namespace {

using Engine::Color;
using Engine::FragmentCutter;
using Engine::Vector2;

// A square of side 2 about the origin, so its area is 4. The corners run counter-clockwise with y
// up, the winding for which Area is positive.
const std::vector<Vector2> kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

float PieceArea(const Engine::FragmentPiece& p) { return FragmentCutter::Area(p.outline); }

TEST(FragmentCutterTest, PiecesTileTheOutlineWithoutGapsOrOverlaps) {
  for (int count : {1, 3, 8, 20}) {
    const auto pieces = FragmentCutter::Cut(kSquare, count, 7, nullptr, {1, 1});
    ASSERT_FALSE(pieces.empty()) << count;
    EXPECT_LE(static_cast<int>(pieces.size()), count);
    // Cut may return fewer pieces than asked but not more. Integer division sets the lower bound:
    // counts of 1, 3, 8 and 20 need at least 1, 2, 5 and 11 pieces.
    EXPECT_GE(static_cast<int>(pieces.size()), count / 2 + 1) << "too few pieces for " << count;
    float total = 0;
    for (const auto& piece : pieces) {
      EXPECT_GT(PieceArea(piece), 0) << "a piece wound clockwise or empty";
      EXPECT_NEAR(piece.area, PieceArea(piece), 1e-4);
      // Its outline lies around its centroid, inside the square.
      EXPECT_NEAR(FragmentCutter::Centroid(piece.outline).x, 0, 1e-3);
      EXPECT_NEAR(FragmentCutter::Centroid(piece.outline).y, 0, 1e-3);
      for (Vector2 p : piece.outline) {
        // Outline points are stored relative to the piece's centroid, so adding the centroid
        // brings them back into the square's space.
        EXPECT_LE(std::fabs(p.x + piece.centroid.x), 1 + 1e-4);
        EXPECT_LE(std::fabs(p.y + piece.centroid.y), 1 + 1e-4);
      }
      total += piece.area;
    }
    // A gap would pull the sum below the square's area of 4 and an overlap would push it above;
    // 0.02 allows for rounding over many pieces.
    EXPECT_NEAR(total, 4, 0.02f) << count << " pieces";
  }
}

TEST(FragmentCutterTest, TheSameSeedCutsTheSameWayAndAnotherSeedDifferently) {
  const auto a = FragmentCutter::Cut(kSquare, 8, 3, nullptr, {1, 1});
  const auto b = FragmentCutter::Cut(kSquare, 8, 3, nullptr, {1, 1});
  const auto c = FragmentCutter::Cut(kSquare, 8, 4, nullptr, {1, 1});
  // This must stop the test on a mismatch, because the loop below indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].centroid, b[i].centroid);
  // Another piece count already proves a different cut. The centroids are compared only when the
  // counts match, which also keeps c[i] in range.
  bool differs = a.size() != c.size();
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].centroid == c[i].centroid);
  EXPECT_TRUE(differs);
}

TEST(FragmentCutterTest, ADegenerateOutlineGivesNoPieces) {
  // Three ways to have no area: no points, only two points, and three points on one line.
  EXPECT_TRUE(FragmentCutter::Cut({}, 8, 1, nullptr, {1, 1}).empty());
  EXPECT_TRUE(FragmentCutter::Cut({{0, 0}, {1, 1}}, 8, 1, nullptr, {1, 1}).empty());
  EXPECT_TRUE(FragmentCutter::Cut({{0, 0}, {1, 0}, {2, 0}}, 8, 1, nullptr, {1, 1}).empty());
}

TEST(FragmentCutterTest, EachPieceCarriesTheColoursOfTheArtUnderIt) {
  // Left half red, right half blue, on a 2 x 2 sprite centred on its pivot.
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  std::vector<Engine::VectorShape> shapes;
  // The rectangles meet at x = 1 in sprite space. Centring moves everything by -1, so the colour
  // border lies at x = 0 in the square.
  shapes.push_back(Engine::VectorShape::Filled(Engine::VectorPath().AddRect({0, 0, 1, 2}), red));
  shapes.push_back(Engine::VectorShape::Filled(Engine::VectorPath().AddRect({1, 0, 1, 2}), blue));
  auto sprite = Engine::Sprite::FromShapes({2, 2}, std::move(shapes));
  const auto pieces = FragmentCutter::Cut(kSquare, 10, 11, sprite.get(), {1, 1});
  ASSERT_GE(pieces.size(), 5u);
  int mixed = 0;
  for (const auto& piece : pieces) {
    // Starting beyond any real coordinate lets the first point replace both limits.
    float lo = 1e9f, hi = -1e9f;
    for (Vector2 p : piece.outline) {
      lo = std::min(lo, p.x + piece.centroid.x);
      hi = std::max(hi, p.x + piece.centroid.x);
    }
    bool hasRed = false, hasBlue = false;
    for (const auto& shape : piece.art) {
      hasRed |= shape.fill == red;
      hasBlue |= shape.fill == blue;
    }
    // A piece reaching from x = -0.4 to 0.3 must carry both colours, one from 0.1 to 0.6 only
    // blue. The margin of 1e-3 keeps a piece that merely touches the border from counting as lying
    // on both sides.
    EXPECT_EQ(hasRed, lo < -1e-3f) << "red art where the piece has no left half";
    EXPECT_EQ(hasBlue, hi > 1e-3f) << "blue art where the piece has no right half";
    mixed += hasRed && hasBlue;
    // The art's box holds the piece.
    for (Vector2 p : piece.outline) {
      // No centroid is added here: the outline and the art's box are both relative to the piece.
      EXPECT_GE(p.x, piece.artMin.x - 1e-4f);
      EXPECT_LE(p.x, piece.artMin.x + piece.artSize.x + 1e-4f);
    }
  }
  // Without a piece across the border the checks above would never have seen art that had to be
  // split.
  EXPECT_GT(mixed, 0) << "no piece straddles the colour border";
}

TEST(FragmentCutterTest, AGradientKeepsItsColoursAcrossThePieces) {
  const Color top{1, 1, 1, 1}, bottom{0, 0, 0, 1};
  Engine::VectorShape shape;
  shape.path.AddRect({0, 0, 2, 2});
  shape.gradientTop = top;
  shape.gradientBottom = bottom;
  auto sprite = Engine::Sprite::FromShapes({2, 2}, {shape});
  for (const auto& piece : FragmentCutter::Cut(kSquare, 8, 2, sprite.get(), {1, 1})) {
    ASSERT_EQ(piece.art.size(), 1u);
    float yLo = 1e9f, yHi = -1e9f;
    for (Vector2 p : piece.outline) {
      yLo = std::min(yLo, p.y + piece.centroid.y);
      yHi = std::max(yHi, p.y + piece.centroid.y);
    }
    // White at y = 1, black at y = -1: the piece's ends take the colour of their height.
    EXPECT_NEAR(piece.art[0].gradientTop->r, (yHi + 1) / 2, 0.02f);
    // Brightness is (y + 1) / 2, so a piece from y = -0.5 to 0.5 must run from 0.75 at its top to
    // 0.25 at its bottom.
    EXPECT_NEAR(piece.art[0].gradientBottom->r, (yLo + 1) / 2, 0.02f);
  }
}

TEST(FragmentCutterTest, AScaledSpriteIsCutAtItsDrawnSize) {
  // The sprite is 1 wide and drawn at scale 3, so its art must reach from x = -1.5 to 1.5;
  // unscaled it would stop at 0.5 on either side.
  std::vector<Engine::VectorShape> shapes{Engine::VectorShape::Filled(Engine::VectorPath().AddRect({0, 0, 1, 1}), Color::white())};
  auto sprite = Engine::Sprite::FromShapes({1, 1}, std::move(shapes));
  const std::vector<Vector2> outline = {{-1.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {-1.5f, 0.5f}};
  float lo = 1e9f, hi = -1e9f;
  for (const auto& piece : FragmentCutter::Cut(outline, 6, 5, sprite.get(), {3, 1}))
    for (const auto& shape : piece.art)
      for (const auto& contour : shape.path.Flatten(0.01f))
        for (Vector2 p : contour.points) {
          // Art points are relative to the centroid as well, so the limits are gathered in the
          // outline's space over all pieces.
          lo = std::min(lo, p.x + piece.centroid.x);
          hi = std::max(hi, p.x + piece.centroid.x);
        }
  EXPECT_NEAR(lo, -1.5f, 1e-3);
  EXPECT_NEAR(hi, 1.5f, 1e-3);
}

}  // namespace
