// A UI at rest is drawn from the meshes of the frame before; every change still shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITweens.h"
#include "support/ParamNames.h"

using namespace Engine;
using UiTestSupport::RecordingRenderer;
using UiTestSupport::UiTest;

namespace {

// A rectangle that counts its builds; `known` says whether it names its inputs,
// `placeFree` whether its mesh reads nothing of where it is.
class CountingGraphic : public Graphic {
 public:
  // Grows by one for each call of PopulateMesh, so tests compare it before and after a frame.
  int builds = 0;
  bool known = true;
  bool placeFree = false;
  // When this is true, a pure move or fade may reuse the last mesh; false makes a move cost a new
  // build.
  bool MeshIgnoresPlace() const override { return placeFree; }
  // Counts first and then leaves the mesh to the base class, so what is drawn is an ordinary
  // graphic.
  void PopulateMesh(UIMesh& mesh, const UIDrawContext& context) override {
    ++builds;
    Graphic::PopulateMesh(mesh, context);
  }
  // Returning false says that the inputs are not fully named, and the mesh is then built in each
  // frame. The hash must take in whatever the mesh is made from: a field that PopulateMesh came to
  // read but that was not added here could change without being drawn.
  bool AddMeshSignature(SignatureHash& hash) const override {
    if (!known) return false;
    hash.AddColor(color);
    return true;
  }
};

// A small screen: a panel in a group, with a bar, a shadowed label and a counting box.
class DrawCacheTest : public UiTest {
 public:
  using UiTest::Frames;
  // The values set here are what the tables further down count on. The write cases put back a fill
  // of 0.5 and the text "Gold 120" to show that nothing changes, so a new starting value here
  // needs the same value there.
  void SetUp() override {
    UiTest::SetUp();
    UseRenderer(&recorder);
    canvas = MakeCanvas();
    panel = MakeRect("Panel", canvas->transform(), {0, 0}, {800, 400});
    group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.8f;
    bar = MakeImage("Bar", panel, {0, 100}, {600, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    auto* labelRect = RectTransform::Create("Label", panel);
    labelRect->Stretch();
    label = labelRect->gameObject()->AddComponent<Text>();
    label->text = "Gold 120";
    label->fontSize = 40;
    shadow = labelRect->gameObject()->AddComponent<Shadow>();
    box = MakeRect("Box", panel, {200, -100}, {100, 100})->gameObject()->AddComponent<CountingGraphic>();
    // A text with no mesh modifier: compared field by field at rest, as the bar is.
    caption = MakeRect("Caption", panel, {0, -150}, {600, 60})->gameObject()->AddComponent<Text>();
    caption->text = "Level 3";
    caption->fontSize = 30;
  }
  // The renderers are members of the fixture and die with it, so the engine must let go of them
  // here. The base class is torn down first, while a renderer is still set.
  void TearDown() override {
    UiTest::TearDown();
    UseRenderer(nullptr);
  }
  // Draws one frame into the active renderer. The calls are returned as a copy, so a result can be
  // compared after later frames have filled the renderer again.
  std::vector<RecordingRenderer::Call> Draw() {
    active->Clear(Color::black());
    Frames(1);
    return active->calls;
  }
  // Lies beside the panel and not inside it, so the bar moved here also leaves the panel's
  // CanvasGroup and its alpha of 0.8.
  RectTransform* NewParent() { return MakeRect("Other", canvas->transform(), {300, 0}, {200, 200}); }
  void AddImage() { MakeImage("New", panel, {-300, -100}, {50, 50}); }
  // Changes active along with the engine's renderer; otherwise Draw would clear and read one while
  // the frame went to another.
  void UseSmallWindow() {
    active = &small;
    UseRenderer(active);
  }
  // The same screen drawn from scratch into a new renderer of the active one's size.
  std::vector<RecordingRenderer::Call> DrawAfresh() {
    // The new renderer is made before the old one in fresh is destroyed, so active may point at
    // the old one while its size is read. Later calls of Draw keep using the new renderer.
    fresh = std::make_unique<RecordingRenderer>(active->width(), active->height());
    active = fresh.get();
    UseRenderer(active);
    return Draw();
  }
  // `sameTextures`: off for a renderer of its own, whose textures are numbered afresh.
  static bool Same(const std::vector<RecordingRenderer::Call>& a, const std::vector<RecordingRenderer::Call>& b,
                   bool sameTextures = true) {
    // The sizes are compared before the elements, here and for the vertices below, so the indexing
    // stays within both lists.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // Texture numbers from two renderers cannot be compared, so with sameTextures off it only
      // matters that both are 0 or both are not.
      if (sameTextures ? a[i].texture != b[i].texture : (a[i].texture == 0) != (b[i].texture == 0)) return false;
      if (a[i].indices != b[i].indices || a[i].clip != b[i].clip) return false;
      if (a[i].vertices.size() != b[i].vertices.size()) return false;
      for (size_t v = 0; v < a[i].vertices.size(); ++v) {
        // Corners are compared in their order, so the same shapes drawn in another order count as
        // a different picture.
        const RenderVertex &p = a[i].vertices[v], &q = b[i].vertices[v];
        if (p.position != q.position || !(p.color == q.color) || p.uv != q.uv) return false;
      }
    }
    return true;
  }

  // Kept in the fixture because an image holds only a pointer to its sprite, which must live as
  // long as frames are drawn.
  Sprite sprite{{1, 1}, {0.5f, 0.5f}, {1, 1}, {}};
  RecordingRenderer recorder{1920, 1080};
  RecordingRenderer small{1280, 720};
  std::unique_ptr<RecordingRenderer> fresh;
  // The renderer that Draw clears and reads. It must be the one last given to UseRenderer.
  RecordingRenderer* active = &recorder;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  CanvasGroup* group = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
  Shadow* shadow = nullptr;
  CountingGraphic* box = nullptr;
  Text* caption = nullptr;
};

// The first frame fills the cache; the next three must be sent from it. The counters are totals
// that the first frame has already raised, so they are read here and compared as differences:
// three more replays, but no new walk, build or texture.
TEST_F(DrawCacheTest, AScreenAtRestDrawsTheSameWithoutBuildingAgain) {
  const auto first = Draw();
  ASSERT_FALSE(first.empty());
  const int builds = box->builds;
  const int textures = static_cast<int>(recorder.sizes.size());
  const int walks = UIEventSystem::Get().drawListWalks();
  const int replays = UIEventSystem::Get().drawReplays();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(Draw(), first)) << "frame " << i;
  EXPECT_EQ(box->builds, builds);
  EXPECT_EQ(UIEventSystem::Get().drawListWalks(), walks);
  EXPECT_EQ(UIEventSystem::Get().drawReplays(), replays + 3);
  EXPECT_EQ(static_cast<int>(recorder.sizes.size()), textures);
  EXPECT_EQ(recorder.destroyed, 0);
}

// With known off there is no signature to compare, so a still screen costs one build of the box in
// each of the two later frames.
TEST_F(DrawCacheTest, AGraphicThatDoesNotNameItsInputsIsBuiltEveryFrame) {
  box->known = false;
  Draw();
  const int builds = box->builds;
  Draw();
  Draw();
  EXPECT_EQ(box->builds, builds + 2);
}

// The box goes to (207, -97), (214, -94) and (221, -91) without one new build. Its placed mesh
// must look the same as one built from nothing at the last position, which the comparison with
// DrawAfresh checks.
TEST_F(DrawCacheTest, AGraphicThatOnlyMovesIsPlacedFromItsLastMesh) {
  UIEventSystem& ui = UIEventSystem::Get();
  box->placeFree = true;
  Draw();
  const int builds = box->builds, placements = ui.drawMeshPlacements();
  std::vector<RecordingRenderer::Call> moved;
  for (int i = 1; i <= 3; ++i) {
    box->rectTransform()->SetAnchoredPosition({200.0f + 7 * i, -100.0f + 3 * i});
    if (i == 2) group->alpha = 0.5f;  // a fade is a placement too
    moved = Draw();
    EXPECT_EQ(box->builds, builds) << "move " << i;
  }
  // The box at each move, and the fade places the group's bar, label and caption too.
  EXPECT_EQ(ui.drawMeshPlacements(), placements + 1 + 4 + 1);
  EXPECT_TRUE(Same(DrawAfresh(), moved, false));
  // A change of its own inputs while it moves is built again.
  Draw();
  // Read again because drawing into the new renderer may have built the box. The count from the
  // start of the test no longer fits.
  const int settled = box->builds;
  box->rectTransform()->SetAnchoredPosition({0, 0});
  // Colour is part of the box's signature, so this change calls for a build even though the move
  // alone would not.
  box->color = Color(0, 1, 0, 1);
  const auto recoloured = Draw();
  EXPECT_EQ(box->builds, settled + 1);
  EXPECT_TRUE(Same(DrawAfresh(), recoloured, false));
}

// The counterpart of the test above: placeFree keeps its default of false, so the same kind of
// move costs exactly one build.
TEST_F(DrawCacheTest, AGraphicThatReadsItsPlaceIsBuiltAgainWhenItMoves) {
  Draw();
  const int builds = box->builds;
  box->rectTransform()->SetAnchoredPosition({180, -90});
  Draw();
  EXPECT_EQ(box->builds, builds + 1);
}

// A busy screen of two hundred images: a change to one costs that one.
class ManyImagesTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    UseRenderer(&recorder);
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 200; ++i) {
      // Twenty columns and ten rows, 90 apart with cells of 80, so no two touch. Image 57 is in
      // column 17 and row 2, at (630, -270).
      images.push_back(MakeImage("Cell", canvas->transform(), {-900.0f + 90 * (i % 20), -450.0f + 90 * (i / 20)}, {80, 80}));
      // The green part grows with the index, from 0 to about 0.8, so no two neighbours look the
      // same and a mix-up would show.
      images.back()->color = Color(0.2f, 0.004f * i, 0.8f, 1);
    }
  }
  void TearDown() override {
    UiTest::TearDown();
    UseRenderer(nullptr);
  }
  // Joins the vertices of the frame's calls into one list, so two frames can be compared however
  // their images were split into batches.
  std::vector<RenderVertex> Draw() {
    recorder.Clear(Color::black());
    Frames(1);
    std::vector<RenderVertex> all;
    for (const auto& call : recorder.calls) all.insert(all.end(), call.vertices.begin(), call.vertices.end());
    return all;
  }
  // Counts the vertices that differ in position or colour and adds the difference in length. One
  // recoloured quad gives 4; texture coordinates are not looked at.
  static int Differing(const std::vector<RenderVertex>& a, const std::vector<RenderVertex>& b) {
    int n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      n += a[i].position != b[i].position || !(a[i].color == b[i].color);
    return n + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
  }

  Sprite sprite{{1, 1}, {0.5f, 0.5f}, {1, 1}, {}};
  RecordingRenderer recorder{1920, 1080};
  std::vector<Image*> images;
};

// The counts add up over the test: each step is compared with the numbers read after the second
// frame. The recolouring makes one mesh, the move a second and the sprite a third.
TEST_F(ManyImagesTest, OnlyTheChangedImageIsMadeAgain) {
  UIEventSystem& ui = UIEventSystem::Get();
  Draw();
  const auto before = Draw();
  const int meshes = ui.drawMeshBuilds(), batches = ui.drawBatchBuilds(), replays = ui.drawReplays();

  // The quad keeps its number of vertices and its texture, so it can be written over inside the
  // batch it is in.
  images[57]->color = Color(1, 0, 0, 1);
  const auto recoloured = Draw();
  EXPECT_EQ(ui.drawMeshBuilds(), meshes + 1);
  EXPECT_EQ(ui.drawBatchBuilds(), batches) << "the same shape is written in place";
  EXPECT_EQ(ui.drawReplays(), replays);
  EXPECT_EQ(Differing(before, recoloured), 4) << "one quad's corners";

  // Moved: its rect says so, and it alone is placed again.
  images[3]->rectTransform()->SetAnchoredPosition({0, 480});
  const auto moved = Draw();
  EXPECT_EQ(ui.drawMeshBuilds(), meshes + 2);
  EXPECT_EQ(ui.drawBatchBuilds(), batches);
  EXPECT_EQ(Differing(recoloured, moved), 4);

  // Another texture splits the batches: they are made again, from one new mesh.
  images[120]->sprite = &sprite;
  Draw();
  EXPECT_EQ(ui.drawMeshBuilds(), meshes + 3);
  EXPECT_EQ(ui.drawBatchBuilds(), batches + 1);

  // And at rest again, it is sent as it was.
  Draw();
  Draw();
  EXPECT_EQ(ui.drawReplays(), replays + 2);
  EXPECT_EQ(ui.drawMeshBuilds(), meshes + 3);
}

struct ChangeCase {
  const char* name;
  // Runs on the test's own fixture, which is why the fixture's members are public.
  std::function<void(DrawCacheTest&)> change;
};

// GoogleTest finds this by its parameter type and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Takes the screen from DrawCacheTest and adds the parameter, so each case starts with a newly
// made screen.
class DrawCacheChangeTest : public DrawCacheTest, public ::testing::WithParamInterface<ChangeCase> {};

// Two frames are drawn first so that the change meets a screen already at rest. The drawing from
// scratch comes last because it replaces the active renderer. For the resized window that one has
// the small size too, since DrawAfresh copies the size of the active renderer.
TEST_P(DrawCacheChangeTest, IsDrawnInTheNextFrame) {
  Draw();
  const auto before = Draw();
  GetParam().change(*this);
  const auto after = Draw();
  EXPECT_FALSE(Same(before, after));
  // And the new look is kept, not rebuilt into something else,
  EXPECT_TRUE(Same(Draw(), after));
  // and is what the screen drawn from scratch looks like.
  EXPECT_TRUE(Same(DrawAfresh(), after, false));
}

// Each entry must change the picture, as the test fails when the frames before and after are the
// same. A change with no visible effect does not belong in this table.
const ChangeCase kChanges[] = {
    {"bar colour", [](DrawCacheTest& t) { t.bar->color = Color(1, 0, 0, 1); }},
    {"bar fill", [](DrawCacheTest& t) { t.bar->fillAmount = 0.75f; }},
    {"bar tint", [](DrawCacheTest& t) { t.bar->SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }},
    {"bar hidden", [](DrawCacheTest& t) { t.bar->gameObject()->SetActive(false); }},
    {"bar disabled", [](DrawCacheTest& t) { t.bar->SetEnabled(false); }},
    {"bar moved to the front", [](DrawCacheTest& t) { t.bar->transform()->SetAsLastSibling(); }},
    {"bar resized", [](DrawCacheTest& t) { t.bar->rectTransform()->SetSizeDelta({300, 40}); }},
    {"bar pivot", [](DrawCacheTest& t) { t.bar->rectTransform()->SetPivot({0, 0.5f}); }},
    {"bar under another parent",
     [](DrawCacheTest& t) { t.bar->transform()->SetParent(t.NewParent(), false); }},
    {"label text", [](DrawCacheTest& t) { t.label->text = "Gold 121"; }},
    {"label colour", [](DrawCacheTest& t) { t.label->color = Color(0, 0, 1, 1); }},
    {"label fades", [](DrawCacheTest& t) { t.label->SetAlpha(0.5f); }},
    {"label alignment", [](DrawCacheTest& t) { t.label->alignment = TextAnchor::LowerRight; }},
    {"label size", [](DrawCacheTest& t) { t.label->fontSize = 20; }},
    {"shadow offset", [](DrawCacheTest& t) { t.shadow->effectDistance = {4, -4}; }},
    {"shadow colour", [](DrawCacheTest& t) { t.shadow->effectColor = Color(1, 1, 0, 1); }},
    {"shadow off", [](DrawCacheTest& t) { t.shadow->SetEnabled(false); }},
    {"outline added", [](DrawCacheTest& t) { t.label->gameObject()->AddComponent<Outline>(); }},
    {"box colour", [](DrawCacheTest& t) { t.box->color = Color(0, 1, 0, 1); }},
    {"caption text", [](DrawCacheTest& t) { t.caption->text = "Level 4"; }},
    {"caption fades", [](DrawCacheTest& t) { t.caption->SetAlpha(0.5f); }},
    {"caption bold", [](DrawCacheTest& t) { t.caption->fontStyle = FontStyle::Bold; }},
    {"caption alignment", [](DrawCacheTest& t) { t.caption->alignment = TextAnchor::MiddleRight; }},
    {"caption tint", [](DrawCacheTest& t) { t.caption->SetTint(Color(1, 0, 0, 1)); }},
    {"bar sprite", [](DrawCacheTest& t) { t.bar->sprite = &t.sprite; }},
    {"bar corners", [](DrawCacheTest& t) { t.bar->cornerRadius = 12; }},
    {"panel resized", [](DrawCacheTest& t) { t.panel->SetSizeDelta({1000, 600}); }},
    {"panel moved", [](DrawCacheTest& t) { t.panel->SetAnchoredPosition({50, 20}); }},
    {"panel scaled", [](DrawCacheTest& t) { t.panel->SetLocalScale({0.5f, 0.5f, 1}); }},
    {"panel turned", [](DrawCacheTest& t) { t.panel->SetLocalEulerZ(10); }},
    // A move together with a change of what the mesh is made from.
    {"label moved and written",
     [](DrawCacheTest& t) {
       // Here a new position and a new text come in one frame. Placing the old mesh at the new
       // position would be wrong: it would still show "Gold 120".
       t.label->rectTransform()->SetAnchoredPosition({30, 10});
       t.label->text = "Gold 99";
     }},
    {"caption moved and resized",
     [](DrawCacheTest& t) {
       t.caption->rectTransform()->SetSizeDelta({500, 90});
       t.caption->rectTransform()->SetAnchoredPosition({5, -140});
     }},
    {"bar moved and filled",
     [](DrawCacheTest& t) {
       t.bar->rectTransform()->SetAnchoredPosition({10, 90});
       t.bar->fillAmount = 0.25f;
     }},
    {"sprite bar scaled",
     [](DrawCacheTest& t) {
       t.bar->sprite = &t.sprite;
       // Draws the bar once with its sprite, so that the scaling afterwards is a change of its own
       // and meets a mesh made at the old scale.
       t.Frames(1);
       t.bar->rectTransform()->SetLocalScale({2, 2, 1});
     }},
    {"caption scaled", [](DrawCacheTest& t) { t.caption->rectTransform()->SetLocalScale({1.5f, 1.5f, 1}); }},
    {"group fades", [](DrawCacheTest& t) { t.group->alpha = 0.3f; }},
    {"group off", [](DrawCacheTest& t) { t.group->SetEnabled(false); }},
    {"panel masked", [](DrawCacheTest& t) { t.panel->gameObject()->AddComponent<RectMask2D>(); }},
    {"box destroyed", [](DrawCacheTest& t) { Engine::Runtime::Get().DestroyImmediate(t.box->gameObject()); }},
    {"image added", [](DrawCacheTest& t) { t.AddImage(); }},
    // Batches made again while other graphics change in the same frame.
    {"image added while the bar fills and the label moves",
     [](DrawCacheTest& t) {
       // The new image changes the list of what is drawn, so the batches are made again in the
       // same frame in which the bar and the label change. Neither change may be lost in that.
       t.AddImage();
       t.bar->fillAmount = 0.9f;
       t.label->rectTransform()->SetAnchoredPosition({-20, 15});
     }},
    {"box destroyed while the panel moves",
     [](DrawCacheTest& t) {
       // The box is gone before the next frame, so the cache must not reach for it. The pointer in
       // the fixture is stale from here on and must not be used.
       Engine::Runtime::Get().DestroyImmediate(t.box->gameObject());
       t.panel->SetAnchoredPosition({-30, 10});
     }},
    {"bar turned radial while the caption is written",
     [](DrawCacheTest& t) {
       t.bar->fillMethod = Image::FillMethod::Radial360;
       t.caption->text = "Level 5";
     }},
    {"window resized", [](DrawCacheTest& t) { t.UseSmallWindow(); }},
    {"scaler reference",
     [](DrawCacheTest& t) { t.canvas->GetComponent<CanvasScaler>()->referenceResolution = Vector2{1280, 720}; }},
    {"scaler at a constant size",
     [](DrawCacheTest& t) {
       auto* scaler = t.canvas->GetComponent<CanvasScaler>();
       scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
       // Used in place of the reference resolution once the mode is a constant pixel size, so both
       // lines are needed to give the canvas a scale of 1.5.
       scaler->scaleFactor = 1.5f;
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, DrawCacheChangeTest, ::testing::ValuesIn(kChanges), TestSupport::ByName{});

// Reads fields into a live component the way scene and template files do.
class PlainContext final : public FieldContext {
 public:
  // References to other objects are dropped and never resolved, so this context suits plain values
  // such as colours, numbers and vectors.
  void DeferReference(std::string, std::function<void(GameObject*)>) override {}
  nlohmann::json NameReference(const Object*) override { return nullptr; }
  std::string Source() const override { return "test"; }
};
// Goes through the component's own Describe in read mode, so the values arrive by the same field
// code that loading uses. Fields missing from data must keep their values: the case with the same
// colour names nothing else and expects no change.
void ReadFields(Component& component, nlohmann::json data) {
  PlainContext context;
  Fields reader(Fields::Mode::Read, data, context);
  component.Describe(reader);
}

struct WriteCase {
  const char* name;
  std::function<void(DrawCacheTest&)> write;
  // The expected answer for both signs of a change, the change stamp and the picture.
  bool changes;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class DrawCacheWriteTest : public DrawCacheTest, public ::testing::WithParamInterface<WriteCase> {};

// Code, files and tweens all write through the same path: a new value is marked and
// drawn, the value a field already has leaves the screen at rest.
TEST_P(DrawCacheWriteTest, MarksTheScreenChangedOnlyForANewValue) {
  Draw();
  const auto before = Draw();
  const std::uint64_t changes = ChangeStamp::total();
  const int replays = UIEventSystem::Get().drawReplays();
  GetParam().write(*this);
  // Checked before the next frame is drawn, so the write itself must have raised the stamp. For
  // the tween cases that includes the ten frames run inside write.
  EXPECT_EQ(ChangeStamp::total() != changes, GetParam().changes);
  const auto after = Draw();
  EXPECT_EQ(!Same(before, after), GetParam().changes);
  if (!GetParam().changes) {
    // Asks for more replays and not for exactly one more, because a tween case runs frames of its
    // own before the last Draw.
    EXPECT_GT(UIEventSystem::Get().drawReplays(), replays);
  }
}

// The expected flags depend on the values from SetUp. Adding 0.25 to the fill of 0.5 is a change,
// while writing 0.5 again is not; "#FFFFFF" is the colour the bar already has.
const WriteCase kWrites[] = {
    {"fill written", [](DrawCacheTest& t) { t.bar->fillAmount = 0.75f; }, true},
    {"fill added to", [](DrawCacheTest& t) { t.bar->fillAmount += 0.25f; }, true},
    {"fill written with its value", [](DrawCacheTest& t) { t.bar->fillAmount = 0.5f; }, false},
    {"text written with its value", [](DrawCacheTest& t) { t.label->text = "Gold 120"; }, false},
    {"colour read from a file", [](DrawCacheTest& t) { ReadFields(*t.bar, {{"color", "#FF0000"}}); }, true},
    {"same colour read from a file", [](DrawCacheTest& t) { ReadFields(*t.bar, {{"color", "#FFFFFF"}}); }, false},
    {"shadow read from a file",
     [](DrawCacheTest& t) { ReadFields(*t.shadow, {{"effectDistance", {4, -4}}}); }, true},
    {"fill tweened",
     [](DrawCacheTest& t) {
       // The tween lasts 0.1 s, which is six frames at the usual step, so the ten frames carry it
       // to its end before the picture is compared.
       UITweens::FillAmount(t.bar, 1, 0.1f);
       t.Frames(10);
     },
     true},
    {"fill tweened to its value",
     [](DrawCacheTest& t) {
       // The tween starts and ends at 0.5, so it runs for several frames without giving the field
       // a new value. The stamp must stay as it was, though a tween was at work.
       UITweens::FillAmount(t.bar, 0.5f, 0.1f);
       t.Frames(10);
     },
     false},
    {"group faded",
     [](DrawCacheTest& t) {
       UITweens::Fade(t.group, 0.2f, 0.1f);
       t.Frames(10);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Writes, DrawCacheWriteTest, ::testing::ValuesIn(kWrites), TestSupport::ByName{});

}  // namespace
