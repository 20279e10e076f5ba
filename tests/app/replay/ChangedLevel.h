#pragma once
// A copy of the game's assets in which Level_03 differs from the real one by one ground
// point of its second stretch (a bump at x 90), raised half a unit: a recording of the
// real level must part from a re-run of this one there, and nowhere before.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

// The assets folder made under `scratch`, or empty when the level has no such point.
inline std::filesystem::path AssetsWithOneGroundPointRaised(const std::filesystem::path& scratch) {
  namespace fs = std::filesystem;
  const fs::path assets = scratch / "assets";
  fs::copy(TUMBLEROAD_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  const fs::path scene = assets / "Scenes" / "Levels" / "Level_03.json";
  nlohmann::json level;
  {
    std::ifstream in(scene);
    level = nlohmann::json::parse(in);
  }
  bool moved = false;
  for (nlohmann::json& object : level["objects"])
    if (object.value("name", "") == "Ground_2")
      for (nlohmann::json& component : object["components"])
        if (component.value("type", "") == "Engine.GroundShape") {
          nlohmann::json& point = component["controlPoints"][4];
          point[1] = point[1].get<double>() + 0.5;
          moved = true;
        }
  if (!moved) return {};
  std::ofstream(scene) << level.dump();
  return assets;
}
