#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ConfigException.h"

namespace GameCode {

// Reads the JSON design tables: one object whose single key holds an array of records.
// Every problem becomes a ConfigException that names the table.
class TableReader {
 public:
  // The array under rootKey of the text resource at path.
  static nlohmann::json LoadArray(const std::string& path, const char* rootKey);

  // The records of that array, each read with its from_json.
  template <class T>
  static std::vector<T> LoadRecords(const std::string& path, const char* rootKey) {
    nlohmann::json array = LoadArray(path, rootKey);
    std::vector<T> records;
    records.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
      try {
        records.push_back(array[i].get<T>());
      } catch (const nlohmann::json::exception& e) {
        throw ConfigException(RecordError(path, i, e.what()));
      }
    }
    return records;
  }

 private:
  static std::string RecordError(const std::string& path, size_t index, const std::string& why);
};

// A record must be a JSON object; anything else is a broken table.
void RequireObject(const nlohmann::json& record);

// Reads one field when the record has it; a missing key keeps the field's default, a
// value of the wrong type is an error.
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& out) {
  auto it = record.find(key);
  if (it != record.end() && !it->is_null()) it->get_to(out);
}

}  // namespace GameCode
