/*
 * Turns the player's record into a line of JSON and back. Loading parses the text, then hands each
 * key to the Read overload that fits the field's type; a value of the wrong type throws BadValue,
 * which FromJson catches and answers with no record, so a caller never gets a half-filled one.
 * Integers out of range are saturated instead, and noted through a thread-local pointer that
 * FromJson sets for the length of its call. ToJson and FromJson name the keys separately, so a new
 * field needs a line in both.
 */
#include "game/UserData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace GameCode {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A value that does not fit its field; the file is damaged.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A key set to null counts as missing, so the field keeps its default. The pointer leads into the
// parsed document and holds only as long as that does.
const Json* Find(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Numbers beyond the field's type are saturated and noted; the caller clamps the rest.
thread_local std::vector<std::string>* g_adjusted = nullptr;

void Read(const Json& object, const char* key, int& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_number()) throw BadValue(std::string(key) + " is not a number");
  constexpr int low = std::numeric_limits<int>::min();
  constexpr int high = std::numeric_limits<int>::max();
  double d = v->get<double>();
  // The range is tested before any cast, since converting a double beyond int's range is
  // undefined. Both limits of int are exact as doubles, so the comparison loses nothing.
  if (d >= low && d <= high) {
    // A fraction is cut toward zero: 2.9 becomes 2.
    out = v->is_number_float() ? static_cast<int>(d) : static_cast<int>(v->get<long long>());
    return;
  }
  // 3000000000 becomes 2147483647, and -3000000000 becomes -2147483648.
  out = d < 0 ? low : high;
  if (g_adjusted) g_adjusted->push_back(std::string(key) + " = " + v->dump() + " does not fit; using " + std::to_string(out));
}

void Read(const Json& object, const char* key, double& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_number()) throw BadValue(std::string(key) + " is not a number");
  out = v->get<double>();
}

void Read(const Json& object, const char* key, bool& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_boolean()) throw BadValue(std::string(key) + " is not true or false");
  out = v->get<bool>();
}

void Read(const Json& object, const char* key, std::string& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_string()) throw BadValue(std::string(key) + " is not a string");
  out = v->get<std::string>();
}

// Items are appended to the record's list.
void Read(const Json& object, const char* key, std::vector<bool>& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_array()) throw BadValue(std::string(key) + " is not a list");
  for (const Json& item : *v) {
    // Items before the bad one are already in the list by now; that does no harm, because FromJson
    // drops the whole record on this throw.
    if (!item.is_boolean()) throw BadValue(std::string(key) + " holds something other than true or false");
    out.push_back(item.get<bool>());
  }
}

void Read(const Json& object, const char* key, std::optional<TimingsItem>& out) {
  const Json* v = Find(object, key);
  if (!v) return;
  if (!v->is_object()) throw BadValue(std::string(key) + " is not an object");
  // Filled aside first, so the field is set only once all four values have been read. Keys missing
  // from the object keep the defaults of TimingsItem.
  TimingsItem item;
  Read(*v, "StartHour", item.StartHour);
  Read(*v, "EndHour", item.EndHour);
  Read(*v, "Gold", item.Gold);
  Read(*v, "Diamond", item.Diamond);
  out = item;
}

// An absent item is written as a default one, so after a save and a load the field holds a value
// where it was empty before.
OrderedJson Write(const std::optional<TimingsItem>& item) {
  TimingsItem v = item.value_or(TimingsItem{});
  OrderedJson j = OrderedJson::object();
  j["StartHour"] = v.StartHour;
  j["EndHour"] = v.EndHour;
  j["Gold"] = v.Gold;
  j["Diamond"] = v.Diamond;
  return j;
}

}  // namespace

std::string UserData::ToJson() const {
  // The ordered type keeps keys as inserted; the plain json type would sort them by name.
  OrderedJson j = OrderedJson::object();
  j["GoldCount"] = GoldCount;
  j["DiamondCount"] = DiamondCount;
  j["UnLockLevel"] = UnLockLevel;
  j["CurSelectPlayerCarID"] = CurSelectPlayerCarID;
  j["OnlineTime"] = OnlineTime;
  j["Day"] = Day;
  j["CurOpenTimingsRewardIdex"] = CurOpenTimingsRewardIdex;
  j["OnlineOpend"] = OnlineOpend;
  j["TimerOpend"] = TimerOpend;
  j["LevelBaoxingData"] = LevelBaoxingData;
  j["LevelBaoxing1"] = LevelBaoxing1;
  j["Box_Lv01"] = Write(Box_Lv01);
  j["Box_Lv02"] = Write(Box_Lv02);
  j["Box_Lv03"] = Write(Box_Lv03);
  j["IsShowMainGuid"] = IsShowMainGuid;
  j["IsShowHpGuid"] = IsShowHpGuid;
  j["IsShowMascotGuid"] = IsShowMascotGuid;
  j["IsShowAcceleratorGuid"] = IsShowAcceleratorGuid;
  j["IsShowBrakeGuid"] = IsShowBrakeGuid;
  j["IsShowUpGradeGuid"] = IsShowUpGradeGuid;
  j["IsShowFlipForwardGuid"] = IsShowFlipForwardGuid;
  j["IsShowFlipBackGuid"] = IsShowFlipBackGuid;
  j["UnlockEndlessLevelID"] = UnlockEndlessLevelID;
  j["IsShowMainMenuGuid"] = IsShowMainMenuGuid;
  // Strings read from an older file may hold bytes that are not UTF-8; write them as
  // replacement characters rather than fail the save.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<UserData> UserData::FromJson(std::string_view text, std::string* why,
                                           std::vector<std::string>* adjusted) {
  std::string problem;
  std::optional<Json> parsed = Engine::JsonText::Parse(text, &problem);
  if (!parsed) {
    if (why) *why = "not valid JSON: " + problem;
    return std::nullopt;
  }
  const Json& root = *parsed;
  if (!root.is_object()) {
    if (why) *why = std::string("not a JSON object but ") + root.type_name();
    return std::nullopt;
  }
  UserData d;
  std::vector<std::string> notes;
  g_adjusted = &notes;
  // Clears the pointer on every way out, the early return in the catch included; otherwise it
  // would point at the destroyed local list.
  struct Reset {
    ~Reset() { g_adjusted = nullptr; }
  } reset;
  try {
    Read(root, "GoldCount", d.GoldCount);
    Read(root, "DiamondCount", d.DiamondCount);
    Read(root, "UnLockLevel", d.UnLockLevel);
    Read(root, "CurSelectPlayerCarID", d.CurSelectPlayerCarID);
    Read(root, "OnlineTime", d.OnlineTime);
    Read(root, "Day", d.Day);
    Read(root, "CurOpenTimingsRewardIdex", d.CurOpenTimingsRewardIdex);
    Read(root, "OnlineOpend", d.OnlineOpend);
    Read(root, "TimerOpend", d.TimerOpend);
    Read(root, "LevelBaoxingData", d.LevelBaoxingData);
    Read(root, "LevelBaoxing1", d.LevelBaoxing1);
    Read(root, "Box_Lv01", d.Box_Lv01);
    Read(root, "Box_Lv02", d.Box_Lv02);
    Read(root, "Box_Lv03", d.Box_Lv03);
    Read(root, "IsShowMainGuid", d.IsShowMainGuid);
    Read(root, "IsShowHpGuid", d.IsShowHpGuid);
    Read(root, "IsShowMascotGuid", d.IsShowMascotGuid);
    Read(root, "IsShowAcceleratorGuid", d.IsShowAcceleratorGuid);
    Read(root, "IsShowBrakeGuid", d.IsShowBrakeGuid);
    Read(root, "IsShowUpGradeGuid", d.IsShowUpGradeGuid);
    Read(root, "IsShowFlipForwardGuid", d.IsShowFlipForwardGuid);
    Read(root, "IsShowFlipBackGuid", d.IsShowFlipBackGuid);
    Read(root, "UnlockEndlessLevelID", d.UnlockEndlessLevelID);
    // Has to stand between the reads of the two keys: a file with IsShowMainGuid false and no
    // IsShowMainMenuGuid gives false here, and a stored value then overrides it.
    d.IsShowMainMenuGuid = d.IsShowMainGuid;
    Read(root, "IsShowMainMenuGuid", d.IsShowMainMenuGuid);
  } catch (const BadValue& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
  // Reached only when every field was read, so a refused record hands back its reason but no
  // notes. Lines already in the caller's list stay.
  if (adjusted) adjusted->insert(adjusted->end(), notes.begin(), notes.end());
  return d;
}

}  // namespace GameCode
