/*
 * Turns game happenings into GameAnalytics events, sent through the SDK singleton that GA()
 * returns. Level events share one stored start time: a start writes it, and an end subtracts it
 * from the engine time to get a duration, then writes it again. Currency and item calls turn their
 * enums into names and meet in Resource, while the IndependentEventRecord overloads meet in
 * Design. Except for the design events that callers compose, reports also write a line to the
 * debug log.
 */
#include "monetization/PavoGA.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/Reachability.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "monetization/CommonTools.h"

namespace GameCode {

namespace {

Engine::GameAnalyticsSdk& GA() { return Engine::GameAnalyticsSdk::Instance(); }

// Whole seconds since the run's stored start, rounded down.
int SecondsSinceStart() {
  // With nothing stored the start counts as 0, so the result is the whole engine time. A start of
  // 12.5 and a time of 40.2 give 27.7, returned as 27.
  float start = Engine::PlayerPrefs::GetFloat(PavoGA::kPlaytimeKey, 0.0f);
  return static_cast<int>(std::floor(Engine::Time::time() - start));
}

// One slot serves numbered and endless levels alike, so a call replaces the baseline of whatever
// was started before.
void StorePlaytime() { Engine::PlayerPrefs::SetFloat(PavoGA::kPlaytimeKey, Engine::Time::time()); }

}  // namespace

std::string PavoGA::ToString(Currency currency) {
  switch (currency) {
    case Currency::Coin: return "Coin";
    case Currency::Money: return "Money";
    case Currency::Diamond: return "Diamond";
    case Currency::Heart: return "Heart";
    case Currency::Star: return "Star";
    case Currency::Flower: return "Flower";
  }
  // Reached only by a value outside the enum, such as a cast integer. Leaving out a default case
  // lets the compiler warn when a new enumerator has no name here.
  return "Coin";
}

// The name is computed from the enum value, which starts at 0: Item001 gives 0 + 1, padded to
// "Item001", and Item011 gives 10 + 1, "Item011".
std::string PavoGA::ToString(GameItem item) { return fmt::format("Item{:03}", static_cast<int>(item) + 1); }

std::string PavoGA::ToString(Reason reason) {
  switch (reason) {
    case Reason::DailyReward: return "DailyReward";
    case Reason::LevelPassReward: return "LevelPassReward";
    case Reason::LevelPassRewardDouble: return "LevelPassRewardDouble";
    case Reason::VideoReward: return "VideoReward";
    case Reason::TaskReward: return "TaskReward";
    case Reason::LevelUpReward: return "LevelUpReward";
    case Reason::InGameReward: return "InGameReward";
    case Reason::LuckyWheelReward: return "LuckyWheelReward";
    case Reason::BuildingOutput: return "BuildingOutput";
    case Reason::TreasureReward: return "TreasureReward";
    case Reason::Upgrade: return "Upgrade";
    case Reason::StorePurchase: return "StorePurchase";
    case Reason::SpecialLevelCost: return "SpecialLevelCost";
    case Reason::BuyItem: return "BuyItem";
    case Reason::Unlock: return "Unlock";
    case Reason::Use: return "Use";
  }
  return "Use";
}

void PavoGA::ProgressStart(int level) {
  GA().NewProgressionEvent(Engine::GAProgressionStatus::Start, "Level" + std::to_string(level));
  StorePlaytime();
  Engine::Debug::Log("Level" + std::to_string(level) + " Start");
}

void PavoGA::ProgressEndLessStart(int endlessId) {
  GA().NewProgressionEvent(Engine::GAProgressionStatus::Start, "EndLessLevel" + std::to_string(endlessId));
  StorePlaytime();
  Engine::Debug::Log("EndLessLevel" + std::to_string(endlessId) + " Start");
}

void PavoGA::ProgressComplete(int level) {
  GA().NewProgressionEvent(Engine::GAProgressionStatus::Complete, "Level" + std::to_string(level), "Time",
                           SecondsSinceStart());
  // Must follow the event: SecondsSinceStart reads this same key, so storing first would bring the
  // reported duration down to about 0.
  StorePlaytime();
  Engine::Debug::Log("Level" + std::to_string(level) + " Complete");
}

void PavoGA::ProgressFail(int level) {
  GA().NewProgressionEvent(Engine::GAProgressionStatus::Fail, "Level" + std::to_string(level), "Time",
                           SecondsSinceStart());
  // Failing also restarts the clock, so a retry that skips ProgressStart is timed from the
  // failure: a fail at 60 and a complete at 95 send 35.
  StorePlaytime();
  Engine::Debug::Log("Level" + std::to_string(level) + " Fail");
}

void PavoGA::ProgressEndLessFail(int endlessId) {
  GA().NewProgressionEvent(Engine::GAProgressionStatus::Fail, "EndLessLevel" + std::to_string(endlessId), "Time",
                           SecondsSinceStart());
  StorePlaytime();
  Engine::Debug::Log("EndLessLevel" + std::to_string(endlessId) + " Fail");
}

// The flow type alone carries the direction, as the amount is passed on with its sign unchanged.
// Spending 50 coins sends a Sink of 50 for "Coin" and logs "Coin-50".
void PavoGA::Resource(bool source, const std::string& currency, int amount, const std::string& itemType,
                      const std::string& itemId) {
  GA().NewResourceEvent(source ? Engine::GAResourceFlowType::Source : Engine::GAResourceFlowType::Sink, currency,
                        static_cast<float>(amount), itemType, itemId);
  Engine::Debug::Log(currency + (source ? "+" : "-") + std::to_string(amount));
}

void PavoGA::CurrencyIncrease(Currency currency, int amount, const std::string& reason, const std::string& detail) {
  Resource(true, ToString(currency), amount, reason, detail);
}
void PavoGA::CurrencyIncrease(Currency currency, int amount, Reason reason, const std::string& detail) {
  Resource(true, ToString(currency), amount, ToString(reason), detail);
}
void PavoGA::CurrencyDecrease(Currency currency, int amount, const std::string& reason, const std::string& detail) {
  Resource(false, ToString(currency), amount, reason, detail);
}
void PavoGA::CurrencyDecrease(Currency currency, int amount, Reason reason, const std::string& detail) {
  Resource(false, ToString(currency), amount, ToString(reason), detail);
}
void PavoGA::ItemIncrease(GameItem item, int amount, const std::string& reason, const std::string& detail) {
  Resource(true, ToString(item), amount, reason, detail);
}
void PavoGA::ItemIncrease(GameItem item, int amount, Reason reason, const std::string& detail) {
  Resource(true, ToString(item), amount, ToString(reason), detail);
}
void PavoGA::ItemDecrease(GameItem item, int amount, const std::string& reason, const std::string& detail) {
  Resource(false, ToString(item), amount, reason, detail);
}
void PavoGA::ItemDecrease(GameItem item, int amount, Reason reason, const std::string& detail) {
  Resource(false, ToString(item), amount, ToString(reason), detail);
}

// A null value means no number at all, which keeps an event with the value 0 distinct from one
// without a value. The pointer is read only during the call, so callers may pass the address of
// their own parameter.
void PavoGA::Design(const std::vector<std::string>& parts, const float* value) {
  std::string id;
  // The separator depends on the id built so far, not on the position: "a", "b" gives "a:b", while
  // an empty first part leaves no leading colon, so "", "b" gives "b". A later empty part still
  // adds its colon.
  for (const std::string& part : parts) id += (id.empty() ? "" : ":") + part;
  if (value)
    GA().NewDesignEvent(id, *value);
  else
    GA().NewDesignEvent(id);
}

void PavoGA::IndependentEventRecord(const std::string& one) { Design({one}, nullptr); }
void PavoGA::IndependentEventRecord(const std::string& one, float n) { Design({one}, &n); }
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two) { Design({one, two}, nullptr); }
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, float n) {
  Design({one, two}, &n);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three) {
  Design({one, two, three}, nullptr);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    float n) {
  Design({one, two, three}, &n);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four) {
  Design({one, two, three, four}, nullptr);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, float n) {
  Design({one, two, three, four}, &n);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, const std::string& five) {
  Design({one, two, three, four, five}, nullptr);
}
void PavoGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, const std::string& five, float n) {
  Design({one, two, three, four, five}, &n);
}

// The id is sent as given, without joining, so a caller supplies any ":" itself. ordered_json
// keeps the keys in the order they were added.
void PavoGA::DesignEventWithFields(const std::string& eventId, const nlohmann::ordered_json& fields) {
  GA().NewDesignEvent(eventId, fields, false);
}

void PavoGA::WebCondition() {
  // Stays in place for the default branch, so any state not listed below is reported as
  // NoInternet.
  const char* word = "NoInternet";
  switch (Engine::Reachability::internetReachability()) {
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork: word = "CellularData"; break;
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork: word = "Wi-Fi"; break;
    default: break;
  }
  GA().NewDesignEvent(word);
  Engine::Debug::Log(word);
}

void PavoGA::TimeStamp() {
  // The local wall clock read as if it were UTC: what the reports have always sent.
  long long stamp = static_cast<long long>(CommonTools::ConvertTimeStamp(CommonTools::Now()));
  // The stamp travels as the event's value rather than in its id, so different times share the one
  // id "TimeStamp".
  GA().NewDesignEvent("TimeStamp", static_cast<float>(stamp));
  Engine::Debug::Log("当前时间戳: " + std::to_string(stamp));
}

}  // namespace GameCode
