/*
 * A static interface that needs no instance; what it keeps between calls is the start time stored
 * under kPlaytimeKey. Callers report a level start and later its end, and describe gains and
 * losses of currencies or items with a reason given as an enum or as free text. The enums serve as
 * a fixed vocabulary: ToString turns them into the words that the reports carry.
 */
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace GameCode {

// The game's analytics front: level progression, currency and item flows, free-form
// design events, connection type and time stamp.
class PavoGA {
 public:
  enum class Currency { Coin = 0, Money = 1, Diamond = 2, Heart = 3, Star = 4, Flower = 5 };
  // Keep the values consecutive from 0: ToString derives the reported name from the value, so an
  // item inserted in the middle would shift the names of those after it.
  enum class GameItem {
    Item001 = 0, Item002, Item003, Item004, Item005, Item006, Item007, Item008, Item009, Item010, Item011
  };
  // Reports carry the names, not these numbers. Nothing ties the values 0 to 9 or 100 to 105 to a
  // direction: the increase and decrease calls accept any Reason.
  enum class Reason {
    DailyReward = 0, LevelPassReward = 1, LevelPassRewardDouble = 2, VideoReward = 3, TaskReward = 4,
    LevelUpReward = 5, InGameReward = 6, LuckyWheelReward = 7, BuildingOutput = 8, TreasureReward = 9,
    Upgrade = 100, StorePurchase = 101, SpecialLevelCost = 102, BuyItem = 103, Unlock = 104, Use = 105
  };

  // The local-storage key of the engine time at which the current run started.
  static constexpr const char* kPlaytimeKey = "PlaytimeGA";

  // Call before the matching complete or fail, which measures its time from here.
  static void ProgressStart(int level);
  static void ProgressEndLessStart(int endlessId);
  static void ProgressComplete(int level);
  static void ProgressFail(int level);
  // Endless levels have a start and a fail but no complete, so this is the one report that ends
  // them.
  static void ProgressEndLessFail(int endlessId);

  // The reason is sent as the item type and the detail as the item id. The text and enum forms
  // send the same event when the text equals the enum's name.
  static void CurrencyIncrease(Currency currency, int amount, const std::string& reason, const std::string& detail);
  static void CurrencyIncrease(Currency currency, int amount, Reason reason, const std::string& detail);
  static void CurrencyDecrease(Currency currency, int amount, const std::string& reason, const std::string& detail);
  static void CurrencyDecrease(Currency currency, int amount, Reason reason, const std::string& detail);
  static void ItemIncrease(GameItem item, int amount, const std::string& reason, const std::string& detail);
  static void ItemIncrease(GameItem item, int amount, Reason reason, const std::string& detail);
  static void ItemDecrease(GameItem item, int amount, const std::string& reason, const std::string& detail);
  static void ItemDecrease(GameItem item, int amount, Reason reason, const std::string& detail);

  // A design event whose id is the parts joined with ":", with the number as its value
  // when given.
  static void IndependentEventRecord(const std::string& one);
  // A passed 0 is still sent as a value, unlike in the overload without a number.
  static void IndependentEventRecord(const std::string& one, float numberToRecord);
  static void IndependentEventRecord(const std::string& one, const std::string& two);
  static void IndependentEventRecord(const std::string& one, const std::string& two, float numberToRecord);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                     float numberToRecord);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                     const std::string& four);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                     const std::string& four, float numberToRecord);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                     const std::string& four, const std::string& five);
  static void IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                     const std::string& four, const std::string& five, float numberToRecord);
  // A design event with custom fields (the money flow and the level-start report).
  static void DesignEventWithFields(const std::string& eventId, const nlohmann::ordered_json& fields);

  static void WebCondition();
  static void TimeStamp();

  static std::string ToString(Currency currency);
  static std::string ToString(GameItem item);
  static std::string ToString(Reason reason);

 private:
  static void Progress(int status, const std::string& progression01, bool withTime);
  static void Design(const std::vector<std::string>& parts, const float* value);
  // A true source means a gain, false a loss. The currency argument also takes item names, since
  // items are reported as resources too.
  static void Resource(bool source, const std::string& currency, int amount, const std::string& itemType,
                       const std::string& itemId);
};

}  // namespace GameCode
