#include "config/TableReader.h"

#include "engine/core/Asset.h"
#include "framework/ResManager.h"

namespace GameCode {

nlohmann::json TableReader::LoadArray(const std::string& path, const char* rootKey) {
  auto* asset = GameCore::ResManager::Instance()->SyncLoadAsset<Engine::TextAsset>(path);
  if (!asset) throw ConfigException("未找到配置表" + path + ",请检查");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(asset->text());
  } catch (const nlohmann::json::exception& e) {
    throw ConfigException("配置表" + path + "不是有效的JSON: " + e.what());
  }
  auto it = root.is_object() ? root.find(rootKey) : root.end();
  if (it == root.end() || !it->is_array()) {
    throw ConfigException("配置表" + path + "缺少" + rootKey + "数组,请检查");
  }
  return std::move(*it);
}

std::string TableReader::RecordError(const std::string& path, size_t index, const std::string& why) {
  return "配置表" + path + "的第" + std::to_string(index) + "条数据有误: " + why;
}

void RequireObject(const nlohmann::json& record) {
  if (!record.is_object()) {
    throw nlohmann::json::type_error::create(302, std::string("a record must be an object, not ") + record.type_name(),
                                             &record);
  }
}

}  // namespace GameCode
