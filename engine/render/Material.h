#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace Engine {

// A drawing material loaded from "Materials/..." JSON: the name of what draws it, named
// float values that game code reads and changes ("_Rotation" of a sky), and for skies a
// colour gradient and the shapes painted on it. Materials are shared: a change reaches
// everything drawn with the material.
//
//   {"shader": "Skybox/Gradient", "floats": {"_Rotation": 0},
//    "gradient": [{"at": 0, "color": "#F6E7C8"}, {"at": 1, "color": "#3C8DD6"}],
//    "features": [{"kind": "sun", "angle": 60, "height": 0.8, "size": 0.07, "color": "#FFF6C8"}]}
class Material final : public Asset {
 public:
  // A colour at a height of the view: 0 its bottom edge, 1 its top.
  struct ColorStop {
    float at = 0;
    Color color;
  };
  // Something painted on a sky, placed around the full turn: `angle` in degrees (the
  // sky's rotation moves it sideways), `height` and `size` as fractions of the view's
  // height.
  //   sun: a disc with a soft glow (`glow` colour, `glowSize`);
  //   cloud: a soft puff of a few discs, `width` times as wide as it is high;
  //   stars: `count` small points above `height`, placed from `seed`;
  //   ridge: a far silhouette along the whole turn, `size` high around `height`,
  //          `waves` bumps a turn.
  struct SkyFeature {
    std::string kind;
    float angle = 0, height = 0.5f, size = 0.05f, width = 3, glowSize = 3;
    int count = 0, waves = 5;
    unsigned seed = 1;
    Color color = Color::white();
    Color glow = Color::clear();
  };

  std::string shader;
  std::vector<ColorStop> gradient;  // by `at`, rising
  std::vector<SkyFeature> features;

  bool HasProperty(const std::string& name) const { return floats_.count(name) > 0; }
  // 0 for a value the material does not have.
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);

  // The gradient's colour at a height (0..1); the end colours beyond its ends.
  Color GradientAt(float at) const;

  // The resource loader, registered at start-up; null (with a logged error) for a
  // missing or broken file.
  static std::unique_ptr<Asset> Load(const std::string& path);

 private:
  std::map<std::string, float> floats_;
};

}  // namespace Engine
