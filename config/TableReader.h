#pragma once
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ConfigException.h"

namespace GameCode {

// A field of a record that cannot be read; its message starts with the field's name.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the JSON design tables: one object whose single key holds an array of records.
// Every problem becomes a ConfigException that names the table.
class TableReader {
 public:
  // The array under rootKey of the text resource at path, and the parsed file that holds it.
  struct Array {
    std::shared_ptr<const nlohmann::json> file;
    const nlohmann::json* items = nullptr;
  };
  static Array LoadArray(const std::string& path, const char* rootKey);

  // The records of that array, each read with its from_json.
  template <class T>
  static std::vector<T> LoadRecords(const std::string& path, const char* rootKey) {
    const Array loaded = LoadArray(path, rootKey);
    const nlohmann::json& array = *loaded.items;
    std::vector<T> records;
    records.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
      try {
        records.push_back(array[i].get<T>());
      } catch (const nlohmann::json::exception& e) {
        throw ConfigException(RecordError(path, i, e.what()));
      } catch (const FieldError& e) {
        throw ConfigException(RecordError(path, i, e.what()));
      }
    }
    return records;
  }

  // The checks of a table that parsed: each names the table, the row (counted from 0)
  // and the field.
  static ConfigException RowError(const std::string& path, size_t row, const std::string& field,
                                  const std::string& why);
  static void RequireRows(const std::string& path, const char* rootKey, size_t count);
  static void RequireNotNegative(const std::string& path, size_t row, const char* field, long long value);
  // Ids (or levels) of `rows` must be exactly first, first+1, ... in some order.
  template <class Row, class Id>
  static void RequireConsecutive(const std::string& path, const std::vector<Row>& rows, const char* field, int first,
                                 Id id) {
    std::vector<size_t> rowOf(rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const long long value = static_cast<long long>(id(rows[i])) - first;
      if (value < 0 || value >= static_cast<long long>(rows.size())) {
        throw RowError(path, i, field,
                       std::to_string(id(rows[i])) + "不在" + std::to_string(first) + "到" +
                           std::to_string(first + static_cast<long long>(rows.size()) - 1) + "之间,编号必须连续");
      }
      // Two rows of one id: the caller's duplicate message says it better.
      rowOf[static_cast<size_t>(value)] = i;
    }
    for (size_t k = 0; k < rowOf.size(); ++k) {
      if (rowOf[k] == rows.size()) {
        throw RowError(path, rows.size() - 1, field,
                       "缺少" + std::to_string(first + static_cast<long long>(k)) + ",编号必须从" +
                           std::to_string(first) + "开始连续");
      }
    }
  }

 private:
  static std::string RecordError(const std::string& path, size_t index, const std::string& why);
};

// A record must be a JSON object; anything else is a broken table.
void RequireObject(const nlohmann::json& record);

// Reads one field when the record has it; a missing key keeps the field's default, a
// value of the wrong type, or a number that does not fit the field (a count of 2^31
// would wrap negative), is a FieldError that names the field.
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& out) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return;
  try {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      if (!it->is_number()) throw FieldError(std::string(key) + "不是数字: " + it->dump());
      constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
      constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
      bool fits = it->is_number_unsigned()
                      ? it->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                  : it->is_number_integer()
                      ? it->get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                            it->get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max())
                      : it->get<double>() >= low && it->get<double>() < high + 1;
      if (!fits) {
        throw FieldError(std::string(key) + " = " + it->dump() + "超出范围(" + std::to_string(std::numeric_limits<T>::min()) +
                         "到" + std::to_string(std::numeric_limits<T>::max()) + ")");
      }
      out = it->is_number_integer() ? static_cast<T>(it->get<long long>()) : static_cast<T>(it->get<double>());
    } else {
      it->get_to(out);
    }
  } catch (const FieldError& e) {
    // A field of a nested record: say where it sits.
    const std::string what = e.what();
    if (what.rfind(key, 0) == 0) throw;
    throw FieldError(std::string(key) + "." + what);
  } catch (const nlohmann::json::exception& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
}

}  // namespace GameCode
