/*
 * Replays the best run's recorded poses as a tinted car drawn in step with the player's. StartFor
 * finds the run for the level being played, Dress flattens the car's template into sprites tied to
 * recorded bodies, and Place poses them, once at the start and then on every LateUpdate. Draw uses
 * only the corners and opacity that Place left behind. When BestRoadSeed is called first, the run
 * it looked up waits in found_ for StartFor, so the road and the ghost come from the same run.
 */
#include "vehicle/GhostCar.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/storage/PlayerPrefs.h"
#include "config/GameDataManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "vehicle/CarPoseRecorder.h"

namespace GameCode {

namespace {

// An id missing from its table gives an empty name.
std::string SceneOf(const GameDataManager& tables, bool endless, int id) {
  if (endless) {
    auto found = tables.AllEndessLevelDict().find(id);
    return found == tables.AllEndessLevelDict().end() ? "" : found->second.LevelName;
  }
  auto found = tables.AllLevelDict().find(id);
  return found == tables.AllLevelDict().end() ? "" : found->second.LevelName;
}

}  // namespace

void GhostCar::SetBestRunSource(BestRunSource source) { source_ = std::move(source); }

void GhostCar::SetSuppressed(bool suppressed) { suppressed_ = suppressed; }

// The setting counts as on until a player has stored a choice.
bool GhostCar::SettingOn() { return Engine::PlayerPrefs::GetInt(kSettingKey, 1) != 0; }

void GhostCar::SetSettingOn(bool on) { Engine::PlayerPrefs::SetInt(kSettingKey, on ? 1 : 0); }

GhostCar* GhostCar::Current() { return current_.get(); }

std::optional<std::pair<std::string, int>> GhostCar::GhostLevel(const Engine::Scene* scene) {
  if (suppressed_ || !source_ || !SettingOn()) return std::nullopt;
  const ::GameManager* manager = GameCore::Game::GameManager();
  const LevelManager* levels = GameCore::Game::LevelManager();
  if (!manager || !levels || manager->LevelMode == E_LevelMode::None) return std::nullopt;
  const bool endless = manager->LevelMode == E_LevelMode::Endless;
  // Only the scene the number names: a level opened on its own (a designer trying it) is
  // not the level the last number played would name.
  const GameDataManager* tables = GameDataManager::GetInstance();
  if (!scene || !tables || scene->name() != SceneOf(*tables, endless, levels->CurLoadLevel())) return std::nullopt;
  // The tables are looked up with the bare level number, but the run source is asked with one
  // more: number 4 becomes 5.
  return std::pair<std::string, int>{endless ? "endless" : "level", levels->CurLoadLevel() + 1};
}

std::optional<GhostCar::BestRun> GhostCar::FindBest(const std::pair<std::string, int>& level) {
  std::optional<BestRun> best = source_(level.first, level.second);
  // A run without poses cannot be driven, so it counts as no run at all.
  if (best && best->poses.empty()) best.reset();
  return best;
}

std::optional<unsigned> GhostCar::BestRoadSeed(const Engine::Scene* scene) {
  found_.reset();
  const auto level = GhostLevel(scene);
  if (!level) return std::nullopt;
  // The result is stored even when there is no best run, which spares StartFor a second lookup for
  // the same level.
  found_.emplace(*level, FindBest(*level));
  const std::optional<BestRun>& best = found_->second;
  return best ? best->roadSeed : std::nullopt;
}

GhostCar* GhostCar::StartFor(LevelController& level) {
  droveThisRun_ = false;
  if (GhostCar* old = current_.get()) Engine::Destroy(old);
  current_ = nullptr;
  const auto key = GhostLevel(level.gameObject()->scene());
  std::optional<BestRun> best;
  // The kept run is used only if the mode and number still match; otherwise the source is asked
  // again.
  if (key && found_ && found_->first == *key)
    best = std::move(found_->second);
  else if (key)
    best = FindBest(*key);
  // The kept run serves one start; its poses may just have been moved out.
  found_.reset();
  if (!best) return nullptr;
  auto* ghost = level.gameObject()->AddComponent<GhostCar>();
  // The track has to be in place before Dress, which looks up the body paths in it.
  ghost->track_ = std::move(best->poses);
  if (!ghost->Dress(ghost->track_.car)) {
    Engine::Destroy(ghost);
    return nullptr;
  }
  // Posing at once gives the ghost its corners and bounds before the first LateUpdate.
  ghost->Place();
  current_ = ghost;
  droveThisRun_ = true;
  return ghost;
}

bool GhostCar::Dress(int car) {
  const Engine::GameObject* model = Engine::Resources::Load<Engine::GameObject>("Prefabs/PlayerCar/PlayerCar_0" + std::to_string(car));
  if (!model) return false;
  const std::vector<std::string>& bodies = track_.bodies;
  auto bodyIndex = [&](const std::string& path) -> std::optional<size_t> {
    auto it = std::find(bodies.begin(), bodies.end(), path);
    if (it == bodies.end()) return std::nullopt;
    return static_cast<size_t>(it - bodies.begin());
  };
  const std::optional<size_t> root = bodyIndex("");
  // Without a recorded root there is no pose to hang the car's main sprites on.
  if (!root) return false;
  std::string layer;
  // Walks the template: each sprite in the frame of the body that carries it.
  auto visit = [&](auto& self, const Engine::Transform* t, const std::string& path, size_t body,
                   Engine::Affine2 fromBody) -> void {
    const Engine::GameObject* object = t->gameObject();
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!object->activeSelf()) return;
    if (auto* sprite = object->GetComponent<Engine::SpriteRenderer>(); sprite && sprite->enabled() && sprite->sprite) {
      const Engine::Sprite& art = *sprite->sprite;
      // A copy of the shapes is tinted, which leaves the template's own sprite as it was.
      std::vector<Engine::VectorShape> shapes = art.shapes();
      for (Engine::VectorShape& shape : shapes)
        for (std::optional<Engine::Color>* c : {&shape.fill, &shape.gradientTop, &shape.gradientBottom, &shape.stroke})
          if (*c) **c = Spectral(**c);
      // looks_ owns the tinted sprites and parts_ holds plain pointers to them; the unique_ptr
      // keeps each address fixed while the vector grows.
      looks_.push_back(std::make_unique<Engine::Sprite>(art.size(), art.pivot(), art.canvasSize(), std::move(shapes)));
      parts_.push_back({looks_.back().get(), body, fromBody, sprite->flipX, sprite->flipY, sprite->sortingOrder});
      if (layer.empty()) layer = sprite->sortingLayerName;
    }
    for (int i = 0; i < t->childCount(); ++i) {
      const Engine::Transform* child = t->GetChild(i);
      const std::string childPath = path.empty() ? child->gameObject()->name() : path + "/" + child->gameObject()->name();
      const Engine::Vector3 p = child->localPosition(), s = child->localScale();
      // The recorded pose supplies this body's position and angle, so its frame starts again from
      // its scale alone. A body the track lacks is left out together with its children.
      if (child->gameObject()->GetComponent<Engine::Rigidbody2D>()) {
        // A body of its own: its sprites follow its recorded pose, when it has one.
        if (auto own = bodyIndex(childPath)) self(self, child, childPath, *own, Engine::Affine2::Scale({s.x, s.y}));
        continue;
      }
      // The rightmost step applies first: scale, then rotate, then move, then into the frame of
      // the carrying body.
      self(self, child, childPath, body,
           fromBody * Engine::Affine2::Translate({p.x, p.y}) * Engine::Affine2::Rotate(child->localEulerZ()) *
               Engine::Affine2::Scale({s.x, s.y}));
    }
  };
  const Engine::Vector3 scale = model->transform()->localScale();
  visit(visit, model->transform(), "", *root, Engine::Affine2::Scale({scale.x, scale.y}));
  if (parts_.empty()) return false;
  // The stable sort keeps the walk's order between parts with equal sorting order, so parents stay
  // under their children.
  std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) { return a.order < b.order; });
  // Just under the player's car, so the player's own car is never hidden by it.
  sortingOrder = parts_.front().order - 1;
  sortingLayerName = layer.empty() ? "Default" : layer;
  return true;
}

Engine::Color GhostCar::Spectral(Engine::Color c) {
  // The weights add up to 1, so light stays between 0 and 1 for colours in that range.
  const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  // Dark parts (tyres, windows) stay a deep blue, so the shape still reads.
  const float t = 0.25f + 0.75f * light;
  // Black gives t = 0.25 and about (0.46, 0.61, 0.84); white gives t = 1 and (0.92, 0.98, 1).
  // Alpha is kept.
  return {0.30f + 0.62f * t, 0.48f + 0.50f * t, 0.78f + 0.22f * t, c.a};
}

void GhostCar::Place() {
  // Steps count from 0, so a recording of 11 steps is at step 10. Without a recorder or its track
  // the last known step stays.
  if (const CarPoseRecorder* recorder = CarPoseRecorder::Find())
    if (recorder->Car() && recorder->Track()) step_ = std::max(0, recorder->Track()->steps() - 1);
  // As the player's car is drawn: between its last two physics steps.
  const double at = step_ - 1 + static_cast<double>(Engine::Time::fixedStepAlpha());
  // A run that never finished fades out after its last step: halfway through kFadeSteps the
  // opacity is half of kAlpha. Before the end, past is negative and the clamp holds full strength.
  // A finished run skips this and rests at its last pose.
  if (!track_.finishStep) {
    const double past = at - (track_.steps() - 1);
    opacity_ = kAlpha * static_cast<float>(std::clamp(1 - past / kFadeSteps, 0.0, 1.0));
    if (opacity_ <= 0) return;  // gone: nothing more to place
  }
  // One transform per recorded body; Dress took every part's body index from the same list, so the
  // indices fit.
  drawn_.resize(track_.bodies.size());
  for (size_t b = 0; b < drawn_.size(); ++b) {
    const CarPose p = track_.At(b, at);
    drawn_[b] = Engine::Affine2::Translate({p.x, p.y}) * Engine::Affine2::Rotate(p.angle);
  }
  // The corners once a frame, for both the culling box and the draw.
  std::array<Engine::Vector2, 2> box{};
  bool any = false;
  for (Part& part : parts_) {
    const Engine::Vector2 size = part.sprite->size(), pivot = part.sprite->pivot();
    // The pivot is a fraction of the size: a part 2 wide with pivot 0.5 runs from -1 to 1.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    const Engine::Affine2 world = drawn_[part.body] * part.local;
    // Corners go round from (x0, y0) by way of (x1, y0); Draw relies on this order for its edges,
    // texture coordinates and triangles.
    part.corners = {world.Apply({x0, y0}), world.Apply({x1, y0}), world.Apply({x1, y1}), world.Apply({x0, y1})};
    for (const Engine::Vector2& c : part.corners) {
      // The first corner starts the box, so the world origin is not pulled into it.
      box = any ? std::array<Engine::Vector2, 2>{Engine::Vector2{std::min(box[0].x, c.x), std::min(box[0].y, c.y)},
                                                 Engine::Vector2{std::max(box[1].x, c.x), std::max(box[1].y, c.y)}}
                : std::array<Engine::Vector2, 2>{c, c};
      any = true;
    }
  }
  bounds_ = Engine::Rect::Enclosing(box);
  MarkBoundsDirty();
}

void GhostCar::LateUpdate() { Place(); }

Engine::Rect GhostCar::bounds() const { return bounds_; }

void GhostCar::Draw(const Engine::WorldView& view) {
  if (opacity_ <= 0) return;
  for (const Part& part : parts_) {
    Engine::Sprite* s = part.sprite;
    const auto& c = part.corners;
    Engine::RenderVertex vertices[4];
    for (int k = 0; k < 4; ++k) vertices[k].position = view.worldToPixels.Apply(c[static_cast<size_t>(k)]);
    // Edge 0 to 1 is the width and edge 0 to 3 the height in pixels, measured along the part, so
    // rotation does not change the texture size asked for.
    const float pw = (vertices[1].position - vertices[0].position).magnitude();
    const float ph = (vertices[3].position - vertices[0].position).magnitude();
    // A part squeezed to almost nothing on screen is skipped before a texture is requested.
    if (pw < 0.01f || ph < 0.01f) continue;
    const Engine::TextureId texture = s->Texture(view.renderer, std::max(1, static_cast<int>(std::lround(pw))),
                                                 std::max(1, static_cast<int>(std::lround(ph))));
    if (!texture) continue;
    // v starts at 1 for the y0 corners and falls to 0 at y1; a flip swaps the texture coordinates
    // and leaves the corners alone.
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
    if (part.flipX) std::swap(u0, u1);
    if (part.flipY) std::swap(v0, v1);
    const Engine::Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) {
      // White keeps the tint already in the sprite, and only the alpha carries the fade.
      vertices[k].color = {1, 1, 1, opacity_};
      vertices[k].uv = uv[k];
    }
    // Two triangles share the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    view.batch.Add(texture, vertices, kIndices);
  }
}

}  // namespace GameCode
