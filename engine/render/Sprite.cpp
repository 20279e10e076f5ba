/*
 * Turns sprite JSON or code-built definitions into lists of vector shapes, and those into renderer
 * textures on demand. LoadSpriteResource, registered with Resources, looks at code definitions
 * first, then reads the file and either reuses shapes kept from an earlier clean read or calls
 * FromJson. The parsing helpers report trouble by throwing; FromJson gives up on the sprite for a
 * bad size, pivot or canvas, but drops just the one shape for a bad shape. Texture serves from a
 * per-sprite cache keyed by renderer serial and stepped size, under a per-frame pixel budget that
 * all sprites share.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/VectorRasterizer.h"

namespace Engine {

namespace {

struct Definition {
  Vector2 size, pivot;
  std::vector<VectorShape> shapes;
};
// Built on first use, so it is ready whichever static initialiser asks for it first.
std::map<std::string, Definition>& definitions() {
  static std::map<std::string, Definition> d;
  return d;
}

// ---- reading the format ----

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

float Number(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) throw FormatError(std::string(what) + " must be a number");
  // The finite check follows the narrowing to float, so a number such as 1e39, fine as a double,
  // is refused too.
  float v = j.get<float>();
  if (!std::isfinite(v)) throw FormatError(std::string(what) + " must be finite");
  return v;
}

Vector2 Pair(const nlohmann::json& j, const char* what) {
  if (!j.is_array() || j.size() != 2) throw FormatError(std::string(what) + " must be [x, y]");
  return {Number(j[0], what), Number(j[1], what)};
}

// The reference points into `shape` and lasts no longer than it does.
const nlohmann::json& Required(const nlohmann::json& shape, const char* key) {
  auto it = shape.find(key);
  if (it == shape.end()) throw FormatError(std::string("needs \"") + key + "\"");
  return *it;
}

std::vector<Vector2> PointList(const nlohmann::json& j) {
  if (!j.is_array()) throw FormatError("\"points\" must be a list of [x, y]");
  std::vector<Vector2> out;
  for (const auto& p : j) out.push_back(Pair(p, "each point"));
  return out;
}

// "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] in 0..1, or "none".
std::optional<Color> Paint(const nlohmann::json& j, const char* what) {
  // Null and "none" both mean no paint, which is a valid answer; anything unreadable throws
  // instead.
  if (j.is_null()) return std::nullopt;
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    if (text == "none") return std::nullopt;
    Color c;
    if (!Color::FromHex(text.c_str(), c))
      throw FormatError(std::string(what) + " \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
    return c;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    Color c{Number(j[0], what), Number(j[1], what), Number(j[2], what), j.size() == 4 ? Number(j[3], what) : 1.0f};
    return c;
  }
  throw FormatError(std::string(what) + " must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

Rect RectOf(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 4) throw FormatError("\"rect\" must be [x, y, width, height]");
  Rect r{Number(j[0], "rect"), Number(j[1], "rect"), Number(j[2], "rect"), Number(j[3], "rect")};
  if (r.width <= 0 || r.height <= 0) throw FormatError("\"rect\" needs a positive width and height");
  return r;
}

// Builds the outline first, then reads the paints, then applies opacity and rotation, which work
// on what the earlier steps stored. Any problem leaves by exception, so the caller gets a complete
// shape or none.
VectorShape ReadShape(const nlohmann::json& j) {
  if (!j.is_object()) throw FormatError("is not an object");
  std::string type;
  if (auto it = j.find("type"); it != j.end()) {
    if (!it->is_string()) throw FormatError("\"type\" must be a string");
    type = it->get<std::string>();
  } else if (j.contains("d")) {
    type = "path";
  } else {
    throw FormatError("needs a \"type\" (polygon, circle, ellipse, rect, roundrect or path)");
  }

  VectorShape s;
  if (type == "polygon") {
    auto pts = PointList(Required(j, "points"));
    if (pts.size() < 2) throw FormatError("a polygon needs at least 2 points");
    // Polygons close unless told otherwise, while a "path" given by points stays open by default.
    // A "closed" that is not a boolean makes value() throw the JSON library's own exception.
    s.path.AddPolygon(pts, j.value("closed", true));
  } else if (type == "circle") {
    float r = Number(Required(j, "radius"), "radius");
    if (r <= 0) throw FormatError("\"radius\" must be positive");
    s.path.AddCircle(Pair(Required(j, "center"), "center"), r);
  } else if (type == "ellipse") {
    Vector2 radii = Pair(Required(j, "radii"), "radii");
    if (radii.x <= 0 || radii.y <= 0) throw FormatError("\"radii\" must be positive");
    s.path.AddEllipse(Pair(Required(j, "center"), "center"), radii);
  } else if (type == "rect") {
    s.path.AddRect(RectOf(Required(j, "rect")));
  } else if (type == "roundrect") {
    // "corner" wins when both keys are present.
    const nlohmann::json* corner = j.contains("corner") ? &j["corner"] : (j.contains("radius") ? &j["radius"] : nullptr);
    if (!corner) throw FormatError("a roundrect needs \"corner\" (the corner radius)");
    s.path.AddRoundRect(RectOf(Required(j, "rect")), Number(*corner, "corner"));
  } else if (type == "path") {
    if (auto d = j.find("d"); d != j.end()) {
      if (!d->is_string()) throw FormatError("\"d\" must be a string");
      std::string error;
      auto parsed = VectorPath::ParseSvg(d->get<std::string>(), &error);
      if (!parsed) throw FormatError("\"d\": " + error);
      s.path = std::move(*parsed);
    } else {
      auto pts = PointList(Required(j, "points"));
      if (pts.size() < 2) throw FormatError("a path needs at least 2 points");
      s.path.AddPolygon(pts, j.value("closed", false));
    }
  } else {
    throw FormatError("unknown type \"" + type + "\"");
  }

  if (auto it = j.find("fill"); it != j.end()) s.fill = Paint(*it, "\"fill\"");
  if (auto it = j.find("gradient"); it != j.end()) {
    if (it->is_object()) {
      s.gradientTop = Paint(Required(*it, "top"), "gradient \"top\"");
      s.gradientBottom = Paint(Required(*it, "bottom"), "gradient \"bottom\"");
    } else if (it->is_array() && it->size() == 2) {
      s.gradientTop = Paint((*it)[0], "gradient top");
      s.gradientBottom = Paint((*it)[1], "gradient bottom");
    } else {
      throw FormatError("\"gradient\" must be {\"top\": colour, \"bottom\": colour}");
    }
  }
  if (auto it = j.find("stroke"); it != j.end()) {
    s.stroke = Paint(*it, "\"stroke\"");
    // A default that "strokeWidth" may replace, so it has to be set before that key is read: a
    // stroke with width 3 goes from 1 to 3.
    s.strokeWidth = 1;
  }
  if (auto it = j.find("strokeWidth"); it != j.end()) {
    s.strokeWidth = Number(*it, "strokeWidth");
    if (s.strokeWidth < 0) throw FormatError("\"strokeWidth\" must not be negative");
  }
  if (auto it = j.find("fillRule"); it != j.end()) {
    std::string rule = it->is_string() ? it->get<std::string>() : "";
    if (rule == "nonzero") {
      s.fillRule = FillRule::NonZero;
    } else if (rule == "evenodd") {
      s.fillRule = FillRule::EvenOdd;
    } else {
      throw FormatError("\"fillRule\" must be \"nonzero\" or \"evenodd\"");
    }
  }
  if (auto it = j.find("opacity"); it != j.end()) {
    // Scales the alpha of whatever paints are set, so it must come after all of them: alpha 0.8
    // with opacity 0.5 ends at 0.4.
    float o = std::clamp(Number(*it, "opacity"), 0.0f, 1.0f);
    for (auto* c : {&s.fill, &s.gradientTop, &s.gradientBottom, &s.stroke})
      if (*c) (*c)->a *= o;
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    // Degrees, counter-clockwise, about the shape's centre (or "origin" when given).
    float degrees = Number(*it, "rotation");
    Vector2 origin = j.contains("origin") ? Pair(j["origin"], "origin") : s.path.Bounds().center();
    // Applied right to left: the origin moves to zero, the shape turns, the origin moves back.
    // Turning (2, 0) by 90 degrees about (1, 0) passes through (1, 0) and (0, 1) and ends at (1,
    // 1).
    s.path.Transform(Affine2::Translate(origin) * Affine2::Rotate(degrees) * Affine2::Translate(-origin));
  }
  if (!s.paintsSomething()) throw FormatError("paints nothing: give it a \"fill\", \"gradient\" or \"stroke\"");
  return s;
}

std::unique_ptr<Asset> LoadSpriteResource(const std::string& path) {
  // A definition made in code hides a file of the same path.
  if (auto it = definitions().find(path); it != definitions().end())
    return Sprite::FromShapes(it->second.size, it->second.shapes, it->second.pivot);
  auto text = Resources::ReadText(path, {".json"});
  if (!text) {
    Debug::LogWarning("Sprite \"" + path + "\" was not found");
    return nullptr;
  }
  std::string why;
  // Comments are allowed: the files are written by hand. A sprite read again after a
  // restart of the runtime is not parsed again.
  std::shared_ptr<const nlohmann::json> data = JsonText::ParseKept("sprite " + path, *text, &why, true);
  if (!data) {
    Debug::LogError("Sprite \"" + path + "\" is not valid JSON: " + why);
    return nullptr;
  }
  // Nor are its shapes, when the same parsed text gave them without a word the first
  // time (a faulty sprite is read again, so that its warnings are given again).
  struct Kept {
    // Holding the parsed text keeps its address from being reused, so the pointer comparison below
    // matches just when this very document is in use again.
    std::shared_ptr<const nlohmann::json> source;
    Vector2 size, pivot, canvas;
    std::vector<VectorShape> shapes;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Kept> kept;
  {
    std::lock_guard lock(mutex);
    if (auto it = kept.find(path); it != kept.end() && it->second.source == data)
      return std::make_unique<Sprite>(it->second.size, it->second.pivot, it->second.canvas, it->second.shapes);
  }
  int messages = 0;
  // Counts messages of any type while FromJson runs. One from elsewhere in that time merely means
  // the shapes are not kept.
  const int listener = Debug::AddListener([&messages](LogType, std::string_view) { ++messages; });
  std::unique_ptr<Sprite> sprite = Sprite::FromJson(*data, path);
  // The listener refers to the local counter, so it must go before this function returns.
  Debug::RemoveListener(listener);
  if (sprite && messages == 0) {
    std::lock_guard lock(mutex);
    kept[path] = {data, sprite->size(), sprite->pivot(), sprite->canvasSize(), sprite->shapes()};
  }
  return sprite;
}

// Pixels rasterised in the current frame, by all sprites.
struct FrameBudget {
  int frame = -1;
  long pixels = 0;
};
FrameBudget& budget() {
  static FrameBudget b;
  // The first request in a new frame resets the count, so nothing has to be called at the start of
  // a frame.
  if (b.frame != Time::frameCount()) b = {Time::frameCount(), 0};
  return b;
}

// The initialiser is there for its side effect: it registers the loader during static
// initialisation.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<Sprite>(&LoadSpriteResource);
  return true;
}();

}  // namespace

Sprite::Sprite(Vector2 size, Vector2 pivot, Vector2 canvas, std::vector<VectorShape> shapes)
    : size_(size), pivot_(pivot), canvas_(canvas), shapes_(std::move(shapes)) {}

Sprite::~Sprite() {
  // Renderers are looked up by serial rather than held by pointer because one may be gone before
  // the sprite; its textures are then skipped.
  for (auto& t : textures_)
    if (Renderer* r = Renderer::FindBySerial(t.renderer)) r->DestroyTexture(t.id);
}

std::unique_ptr<Sprite> Sprite::FromShapes(Vector2 size, std::vector<VectorShape> shapes, Vector2 pivot) {
  return std::make_unique<Sprite>(size, pivot, size, std::move(shapes));
}

std::unique_ptr<Sprite> Sprite::FromJson(const nlohmann::json& data, const std::string& source) {
  const std::string who = "Sprite \"" + source + "\"";
  if (!data.is_object()) {
    Debug::LogError(who + " must be a JSON object with \"size\" and \"shapes\"");
    return nullptr;
  }
  Vector2 size, pivot{0.5f, 0.5f}, canvas;
  try {
    size = Pair(Required(data, "size"), "\"size\"");
    if (size.x <= 0 || size.y <= 0) throw FormatError("\"size\" must be positive");
    if (data.contains("pivot")) pivot = Pair(data["pivot"], "\"pivot\"");
    // Without a canvas the shapes are in world units. A canvas of 100x50 over a size of 2x1 makes
    // one canvas unit 0.02 world units.
    canvas = data.contains("canvas") ? Pair(data["canvas"], "\"canvas\"") : size;
    if (canvas.x <= 0 || canvas.y <= 0) throw FormatError("\"canvas\" must be positive");
  } catch (const FormatError& e) {
    Debug::LogError(who + ": " + e.what());
    return nullptr;
  }
  std::vector<VectorShape> shapes;
  auto list = data.find("shapes");
  if (list == data.end() || !list->is_array()) {
    Debug::LogError(who + ": needs \"shapes\", a list of shapes");
    return nullptr;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    // Catches std::exception, not just FormatError, so that the JSON library's type errors also
    // cost one shape instead of the sprite. If no shape survives, the result is still a sprite,
    // with an empty list.
    try {
      shapes.push_back(ReadShape((*list)[i]));
    } catch (const std::exception& e) {
      Debug::LogWarning(who + ": shape " + std::to_string(i) + " skipped: " + e.what());
    }
  }
  return std::make_unique<Sprite>(size, pivot, canvas, std::move(shapes));
}

Sprite* Sprite::Define(const std::string& path, Vector2 size, std::vector<VectorShape> shapes, Vector2 pivot) {
  // Must be stored before the Load below, because LoadSpriteResource finds it here. Defining a
  // path again replaces the stored definition.
  definitions()[path] = {size, pivot, std::move(shapes)};
  return Resources::Load<Sprite>(path);
}

int Sprite::BucketSize(int pixels) {
  // Handled before the logarithm, which has no value for zero or negative sizes.
  if (pixels <= 1) return 1;
  if (pixels >= kMaxTextureSize) return kMaxTextureSize;
  const double step = std::log(1.25);
  // Rounding the exponent picks the nearest step by ratio, not by difference. For 100 pixels it is
  // about 20.6, so 21, giving 108; 110 pixels also gives 108 and so shares the texture.
  const double k = std::round(std::log(static_cast<double>(pixels)) / step);
  return std::clamp(static_cast<int>(std::lround(std::exp(k * step))), 1, kMaxTextureSize);
}

std::vector<std::uint32_t> Sprite::Rasterize(int pixelWidth, int pixelHeight) const {
  VectorRasterizer raster(pixelWidth, pixelHeight, canvas_);
  // List order is paint order: later shapes cover earlier ones.
  for (const auto& shape : shapes_) raster.Draw(shape);
  return raster.Pixels();
}

TextureId Sprite::Texture(Renderer& renderer, int pixelWidth, int pixelHeight, bool* standIn) {
  const int w = BucketSize(pixelWidth), h = BucketSize(pixelHeight);
  const std::uint64_t serial = renderer.serial();
  // Counts calls rather than time; the stamps it gives order the cached textures by last use.
  ++useClock_;
  if (standIn) *standIn = false;
  // Textures of renderers that are gone went with them.
  if (std::erase_if(textures_, [](const CachedTexture& t) { return !Renderer::FindBySerial(t.renderer); }))
    ++textureGeneration_;
  for (auto& t : textures_)
    if (t.renderer == serial && t.width == w && t.height == h) {
      t.lastUse = useClock_;
      return t.id;
    }

  TextureId id = 0;
  // A renderer that draws no pixels still gets a texture id, but nothing is rasterised and no
  // budget is spent.
  if (renderer.drawsPixels()) {
    FrameBudget& spent = budget();
    // Tested before spending, so one texture may overshoot: 2048x2048 is 4194304 pixels against a
    // budget of 524288, and passes if the budget is not yet used up.
    if (spent.pixels >= kFramePixelBudget) {
      // Over budget: the nearest size this sprite has will do for now.
      CachedTexture* nearest = nullptr;
      // The logarithm of the area ratio treats a quarter of the wanted area and four times it as
      // equally far.
      auto distance = [&](const CachedTexture& t) { return std::fabs(std::log(static_cast<double>(t.width * t.height) / (w * h))); };
      for (auto& t : textures_)
        if (t.renderer == serial && (!nearest || distance(t) < distance(*nearest))) nearest = &t;
      // With no texture for this renderer yet, the code goes on to rasterise despite the budget,
      // as there is nothing to stand in.
      if (nearest) {
        nearest->lastUse = useClock_;
        if (standIn) *standIn = true;
        return nearest->id;
      }
    }
    spent.pixels += static_cast<long>(w) * h;
    auto pixels = Rasterize(w, h);
    ++rasterizations_;
    id = renderer.CreateTexture(w, h, pixels.data());
  } else {
    id = renderer.CreateTexture(w, h, nullptr);
  }
  // A failure is not cached, so the next call for this size tries again; the error is logged once
  // per sprite, whatever sizes fail later.
  if (id == 0) {
    if (!reportedFailure_)
      Debug::LogError("Sprite \"" + path() + "\": the renderer could not make a " + std::to_string(w) + "x" +
                      std::to_string(h) + " texture");
    reportedFailure_ = true;
    return 0;
  }
  textures_.push_back({serial, w, h, id, useClock_});
  // This one step also covers the texture that may be dropped below, since both happen before the
  // caller can look.
  ++textureGeneration_;

  int count = 0;
  // Counts this renderer's textures alone, so renderers do not push out each other's sizes.
  for (auto& t : textures_) count += t.renderer == serial;
  if (count > kTexturesPerRenderer) {
    auto oldest = textures_.end();
    // One call adds one texture, so dropping one restores the limit. The new texture carries the
    // highest stamp and cannot be the one chosen, so the id returned stays valid.
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
      if (it->renderer == serial && (oldest == textures_.end() || it->lastUse < oldest->lastUse)) oldest = it;
    // The id is read from the entry, so the texture is destroyed before the entry is erased.
    renderer.DestroyTexture(oldest->id);
    textures_.erase(oldest);
  }
  return id;
}

}  // namespace Engine
