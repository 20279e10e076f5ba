#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedCornerTexture.h"

namespace Engine {

REGISTER_COMPONENT(Image, "Engine.Image");

float Image::preferredWidth() const { return sprite ? sprite->size().x * kPixelsPerUnit : 0; }
float Image::preferredHeight() const { return sprite ? sprite->size().y * kPixelsPerUnit : 0; }

bool Image::AddSizeInputs(SignatureHash& hash) const {
  const Sprite* s = sprite.get();
  hash.AddPointer(s);
  if (s) hash.AddVector(s->size());
  return true;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(sprite->size() * kPixelsPerUnit);
}

namespace {

int Pixels(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// The pieces of a rounded rectangle drawn from the shared corner texture: corners
// from its corners, edges and middle stretched from its solid middle.
void AddRounded(std::vector<UIPolygon>& out, const Rect& r, float radius, int radiusPixels, Color c) {
  const float size = static_cast<float>(RoundedCornerTexture::TextureSize(radiusPixels));
  const float u[4] = {0, radiusPixels / size, (radiusPixels + 2) / size, 1};
  const float x[4] = {r.xMin(), r.xMin() + radius, r.xMax() - radius, r.xMax()};
  // Rows from the top, as texture space runs.
  const float y[4] = {r.yMax(), r.yMax() - radius, r.yMin() + radius, r.yMin()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Rect piece{x[col], y[row + 1], x[col + 1] - x[col], y[row] - y[row + 1]};
      if (piece.width <= 0 || piece.height <= 0) continue;
      Rect uv{u[col], u[row], u[col + 1] - u[col], u[row + 1] - u[row]};
      out.push_back(UIMesh::QuadPolygon(piece, c, uv));
    }
}

void ClipAll(std::vector<UIPolygon>& polygons, Vector2 point, Vector2 normal) {
  for (auto& p : polygons) p = UIMesh::ClipPolygon(p.view(), point, normal);
}

Vector2 Direction(float degrees, Vector2 extent) {
  const float rad = degrees * Mathf::Deg2Rad;
  return {std::cos(rad) * extent.x, std::sin(rad) * extent.y};
}

}  // namespace

void Image::ApplyFill(std::vector<UIPolygon>& polygons, const Rect& r) const {
  const float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) {
    polygons.clear();
    return;
  }
  if (amount >= 1) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == Right) {
        ClipAll(polygons, {r.xMax() - amount * r.width, 0}, {1, 0});
      } else {
        ClipAll(polygons, {r.xMin() + amount * r.width, 0}, {-1, 0});
      }
      return;
    case FillMethod::Vertical:
      if (fillOrigin == Top) {
        ClipAll(polygons, {0, r.yMax() - amount * r.height}, {0, 1});
      } else {
        ClipAll(polygons, {0, r.yMin() + amount * r.height}, {0, -1});
      }
      return;
    default: break;
  }
  // Radial: a sweep around a centre. Angles are measured in the rect's own proportions
  // (a direction is stretched by the extents), so half a fill covers half the rect.
  Vector2 center = r.center(), extent{r.width / 2, r.height / 2};
  float start = 0, span = 360;
  const int origin = fillOrigin & 3;
  if (fillMethod == FillMethod::Radial360) {
    static const float starts[4] = {-90, 0, 90, 180};
    start = starts[origin];
  } else if (fillMethod == FillMethod::Radial180) {
    span = 180;
    static const float starts[4] = {180, 90, 0, -90};
    start = starts[origin];
    switch (origin) {
      case Bottom180: center = {r.center().x, r.yMin()}; extent = {r.width / 2, r.height}; break;
      case Left180: center = {r.xMin(), r.center().y}; extent = {r.width, r.height / 2}; break;
      case Top180: center = {r.center().x, r.yMax()}; extent = {r.width / 2, r.height}; break;
      default: center = {r.xMax(), r.center().y}; extent = {r.width, r.height / 2}; break;
    }
  } else {
    span = 90;
    static const float starts[4] = {90, 0, -90, 180};
    start = starts[origin];
    static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    center = {r.xMin() + corners[origin].x * r.width, r.yMin() + corners[origin].y * r.height};
    extent = {r.width, r.height};
  }
  const float sweep = amount * span;
  // Clockwise runs to smaller angles. The partial sweeps begin at the far edge when
  // counter-clockwise, so they stay inside the rect.
  float lo, hi;
  if (fillClockwise) {
    hi = start;
    lo = start - sweep;
  } else {
    lo = span < 360 ? start - span : start;
    hi = lo + sweep;
  }
  // Kept from image to image: a fill makes no lists once they have grown.
  static std::vector<UIPolygon> result;
  result.clear();
  // Pieces of at most 90 degrees are each the meeting of two half-planes.
  for (float a = lo; a < hi - 1e-4f; a += 90) {
    const float b = std::min(hi, a + 90);
    const Vector2 da = Direction(a, extent), db = Direction(b, extent);
    for (const auto& p : polygons) {
      const UIPolygon half = UIMesh::ClipPolygon(p.view(), center, {-da.y, da.x});
      const UIPolygon piece = UIMesh::ClipPolygon(half.view(), center, {db.y, -db.x});
      if (piece.size() >= 3) result.push_back(piece);
    }
  }
  polygons.swap(result);
}

void Image::PopulateMesh(UIMesh& mesh, const UIDrawContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  // Kept from image to image: building a mesh makes no lists once they have grown.
  static std::vector<UIPolygon> polygons;
  polygons.clear();
  if (Sprite* s = sprite.get()) {
    if (preserveAspect && s->size().x > 0 && s->size().y > 0) {
      const float aspect = s->size().x / s->size().y;
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * rt->pivot().x;
        r.width = w;
      } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * rt->pivot().y;
        r.height = h;
      }
    }
    if (context.renderer) {
      bool standIn = false;
      mesh.texture = s->Texture(*context.renderer, Pixels(r.width * context.pixelScale.x),
                                Pixels(r.height * context.pixelScale.y), &standIn);
      // A texture of a nearer size stands in for a frame or two: draw it again next frame.
      if (standIn) mesh.keep = false;
    }
    polygons.push_back(UIMesh::QuadPolygon(r, color));
  } else {
    const float radius = std::min({cornerRadius.value(), r.width / 2, r.height / 2});
    const int radiusPixels =
        static_cast<int>(std::lround(radius * std::min(context.pixelScale.x, context.pixelScale.y)));
    if (radiusPixels >= 1 && context.renderer) {
      mesh.texture = RoundedCornerTexture::Get(*context.renderer, std::min(radiusPixels, RoundedCornerTexture::kMaxRadius));
      AddRounded(polygons, r, radius, std::min(radiusPixels, RoundedCornerTexture::kMaxRadius), color);
    } else {
      polygons.push_back(UIMesh::QuadPolygon(r, color));
    }
  }
  if (type == Type::Filled) ApplyFill(polygons, r);
  for (const auto& p : polygons) mesh.AddPolygon(p.view());
}

bool Image::AddMeshSignature(SignatureHash& hash) const {
  hash.AddColor(color);
  if (const Sprite* s = sprite.get()) {
    hash.AddInt(s->GetInstanceID());
    hash.AddBits(s->textureGeneration());
  } else {
    hash.AddInt(0);
  }
  hash.AddInt(static_cast<int>(type));
  hash.AddInt(static_cast<int>(fillMethod));
  hash.AddInt(fillOrigin);
  hash.AddFloat(fillAmount);
  hash.AddInt(fillClockwise);
  hash.AddInt(preserveAspect);
  hash.AddFloat(cornerRadius);
  return true;
}

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  // "type" names the component in files, so the image type goes by "imageType".
  fields("sprite", sprite)("imageType", type)("fillMethod", fillMethod)("fillOrigin", fillOrigin)(
      "fillAmount", fillAmount)("fillClockwise", fillClockwise)("preserveAspect", preserveAspect)(
      "cornerRadius", cornerRadius);
}

}  // namespace Engine
