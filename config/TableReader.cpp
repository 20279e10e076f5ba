/*
 * Fetches a JSON table as a text asset, finds its record array and words the errors that the table
 * checks share. LoadArray feeds LoadRecords in the header, and the Require functions run on what
 * was read.
 */
#include "config/TableReader.h"

#include "engine/core/Asset.h"
#include "engine/core/JsonText.h"
#include "framework/ResManager.h"

namespace GameCode {

TableReader::Array TableReader::LoadArray(const std::string& path, const char* rootKey) {
  auto* asset = GameCore::ResManager::Instance()->SyncLoadAsset<Engine::TextAsset>(path);
  if (!asset) throw ConfigException("未找到配置表" + path + ",请检查");
  std::string why;
  // A table read again (a restart of the game in the same process) is parsed once.
  Array loaded;
  loaded.file = Engine::JsonText::ParseKept("table " + path, asset->text(), &why);
  if (!loaded.file) throw ConfigException("配置表" + path + "不是有效的JSON: " + why);
  const nlohmann::json& root = *loaded.file;
  auto it = root.is_object() ? root.find(rootKey) : root.end();
  if (it == root.end() || !it->is_array()) {
    throw ConfigException("配置表" + path + "缺少" + rootKey + "数组,请检查");
  }
  // Points into the parsed file, so the Array must keep its file pointer for as long as items is
  // used.
  loaded.items = &*it;
  return loaded;
}

std::string TableReader::RecordError(const std::string& path, size_t index, const std::string& why) {
  return "配置表" + path + "的第" + std::to_string(index) + "条数据有误: " + why;
}

// Builds the exception without throwing it. CheckPart in PlayerCarDataManager.cpp cuts this text
// apart, so its wording must change in both places.
ConfigException TableReader::RowError(const std::string& path, size_t row, const std::string& field,
                                      const std::string& why) {
  return ConfigException("配置表" + path + "的第" + std::to_string(row) + "条数据的" + field + "有误: " + why +
                         ",请检查");
}

void TableReader::RequireRows(const std::string& path, const char* rootKey, size_t count) {
  if (count == 0) throw ConfigException("配置表" + path + "的" + rootKey + "数组为空,至少需要一条数据,请检查");
}

void TableReader::RequireNotNegative(const std::string& path, size_t row, const char* field, long long value) {
  if (value < 0) throw RowError(path, row, field, std::to_string(value) + "不能为负数");
}

// Without this check, find on a number or array would report every key as missing and the record
// would load as all defaults.
void RequireObject(const nlohmann::json& record) {
  if (!record.is_object()) {
    throw nlohmann::json::type_error::create(302, std::string("a record must be an object, not ") + record.type_name(),
                                             &record);
  }
}

}  // namespace GameCode
