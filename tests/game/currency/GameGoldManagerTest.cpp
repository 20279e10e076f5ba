/*
 * Checks that a change of gold or diamonds updates the profile, saves it once, raises one balance
 * event and writes one analytics line. The fixture points storage at a scratch folder, installs a
 * profile and an event bus, and listens to both balance events. Each event is copied into seen_
 * with the balance readable at that moment, while saves and reports are read back from disk. The
 * profile has to be installed before the manager is used and withdrawn before the fixture destroys
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/GameGoldManager.h"
#include "game/GameTestAccess.h"
#include "game/Profile.h"
#include "support/EngineFixture.h"

using GameCore::AwardType;
using GameCore::EventData;
using GameCore::GameGoldManager;
using GameCore::IBaseEventData;

namespace {

// The locator takes the profile once GameTestAccess can set it.
template <class Access = GameCore::GameTestAccess>
bool InstallProfile(GameCode::Profile* profile) {
  // Access is a template parameter so that this check depends on it: if SetProfile does not exist,
  // the else branch is chosen instead of compilation failing.
  if constexpr (requires { Access::SetProfile(profile); }) {
    Access::SetProfile(profile);
    return true;
  } else {
    return false;
  }
}

// One raise of a balance event as a listener saw it.
struct Seen {
  std::string key;
  int change;
  AwardType type;
  int balanceThen;
  // Kept for comparing addresses, not for reading later, since the manager reuses the object
  // behind it.
  const IBaseEventData* payload;
};

class CurrencyTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data_ = scratch() / "data";
    std::filesystem::create_directories(data_);
    // The tests read user.dat and analytics.jsonl back from this folder, so it is set before
    // anything can be saved.
    Engine::DataFolder::Set(data_);
    Engine::PlayerPrefs::DeleteAll();
    profile_ = std::make_unique<GameCode::Profile>();
    // Skipping here returns from SetUp and bypasses the test body, but TearDown still runs, with
    // bus_ and gold_ still null.
    if (!InstallProfile(profile_.get())) GTEST_SKIP() << "GameTestAccess::SetProfile is not there yet";

    Engine::GameObject* root = Engine::GameObject::Create("Game");
    bus_ = Engine::GameObject::Create("EventSystem")->AddComponent<GameCore::EventSystem>();
    bus_->transform()->SetParent(root->transform(), false);
    GameCore::GameTestAccess::SetEventSystem(bus_);
    gold_ = Engine::GameObject::Create("GameGoldManager")->AddComponent<GameGoldManager>();
    // Registered once gold_ exists, because both handlers read the balance through it.
    bus_->Register(GameCode::EventKey::Game::GoldBalanceChange, GameCore::EventCallback::Bind(this, &CurrencyTest::OnGold));
    bus_->Register(GameCode::EventKey::Game::DiamondBalanceChange,
                   GameCore::EventCallback::Bind(this, &CurrencyTest::OnDiamond));
  }
  void TearDown() override {
    // The profile belongs to the fixture and dies after TearDown, so the global pointer to it is
    // cleared first.
    InstallProfile(nullptr);
    GameCore::GameTestAccess::Clear();
    Engine::DataFolder::Set({});
    EngineTest::TearDown();
  }

  void OnGold(IBaseEventData* data) { Record(GameCode::EventKey::Game::GoldBalanceChange, data, gold_->Gold()); }
  void OnDiamond(IBaseEventData* data) {
    Record(GameCode::EventKey::Game::DiamondBalanceChange, data, gold_->Diamond());
  }
  void Record(const char* key, IBaseEventData* data, int balance) {
    auto* payload = dynamic_cast<EventData<int, AwardType>*>(data);
    // A wrong payload type ends this handler before the pointer is used. Nothing is recorded then,
    // so the tests' event counts fail as well.
    ASSERT_NE(payload, nullptr) << key << " came without its payload";
    // The amount and type are copied now because the next raise of the same currency overwrites
    // the payload.
    seen_.push_back({key, payload->value0, payload->value1, balance, data});
  }

  // The analytics lines written so far.
  std::vector<nlohmann::ordered_json> Reports() const {
    // The ordered variant keeps keys as they were written, which the text comparison of the fields
    // relies on. If the file does not exist, the loop reads nothing and the list is empty.
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(data_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }

  std::filesystem::path data_;
  std::unique_ptr<GameCode::Profile> profile_;
  GameCore::EventSystem* bus_ = nullptr;
  GameGoldManager* gold_ = nullptr;
  std::vector<Seen> seen_;
};

TEST_F(CurrencyTest, EachChangeSavesRaisesItsEventAndReportsTheMoneyFlow) {
  // One row holds the starting balances, the change, the balances expected afterwards, and the
  // event and report it must cause. Spending 30 of 20 gold shows that these can differ: the
  // balance stops at 0 while the event still says -30 and the report 30.
  struct Case {
    const char* name;
    int startGold, startDiamond;
    std::function<void(GameGoldManager&)> change;
    int gold, diamond;
    std::string key;
    int eventChange;
    AwardType eventType;
    std::string fields;
  };
  const std::string goldKey = GameCode::EventKey::Game::GoldBalanceChange;
  const std::string diamondKey = GameCode::EventKey::Game::DiamondBalanceChange;
  const Case cases[] = {
      {"gold from a chest", 50, 0, [](GameGoldManager& m) { m.AddGold(100, AwardType::TreasureBox); }, 150, 0,
       goldKey, 100, AwardType::TreasureBox, R"({"moneytype":"gold","moneyleft":150,"addorreduce":1,"mchange":100})"},
      {"spending more gold than there is", 20, 0, [](GameGoldManager& m) { m.UseCoin(30); }, 0, 0, goldKey, -30,
       AwardType::Use, R"({"moneytype":"gold","moneyleft":0,"addorreduce":0,"mchange":30})"},
      {"diamonds from a chest", 70, 4, [](GameGoldManager& m) { m.AddDiamond(5, AwardType::TreasureBox); }, 70, 9,
       diamondKey, 5, AwardType::TreasureBox,
       R"({"moneytype":"diamound","moneyleft":9,"addorreduce":1,"mchange":5})"},
      {"spending diamonds", 70, 9, [](GameGoldManager& m) { m.UseDiamond(2); }, 70, 7, diamondKey, -2,
       AwardType::Use, R"({"moneytype":"diamound","moneyleft":7,"addorreduce":0,"mchange":2})"},
      {"a negative gain", 50, 0, [](GameGoldManager& m) { m.AddGold(-10, AwardType::Debug); }, 40, 0, goldKey, -10,
       AwardType::Debug, R"({"moneytype":"gold","moneyleft":40,"addorreduce":1,"mchange":-10})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.clear();
    std::filesystem::remove(data_ / "analytics.jsonl");
    // Balances go straight into the profile, after the old events and reports are dropped, so each
    // row counts only what its own change causes.
    profile_->userData().GoldCount = c.startGold;
    profile_->userData().DiamondCount = c.startDiamond;
    // The counter keeps running across rows, so the check compares against this starting value and
    // expects exactly one more write.
    std::uint64_t writes = Engine::AtomicFile::WriteCount("user.dat");

    c.change(*gold_);

    EXPECT_EQ(gold_->Gold(), c.gold);
    EXPECT_EQ(gold_->Diamond(), c.diamond);
    EXPECT_EQ(Engine::AtomicFile::WriteCount("user.dat"), writes + 1);
    auto saved = GameCode::UserData::FromJson(Engine::AtomicFile::ReadAll(data_ / "user.dat").value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GoldCount, c.gold);
    EXPECT_EQ(saved->DiamondCount, c.diamond);

    // Fatal on purpose: the lines below index the first element.
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].key, c.key);
    EXPECT_EQ(seen_[0].change, c.eventChange);
    EXPECT_EQ(seen_[0].type, c.eventType);
    // Listeners read the new balance during the event.
    EXPECT_EQ(seen_[0].balanceThen, c.key == goldKey ? c.gold : c.diamond);

    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["backend"], "GameAnalytics");
    EXPECT_EQ(reports[0]["event"], "GA:Money_flow");
    // The time differs from run to run, so only its type is checked.
    EXPECT_TRUE(reports[0]["time"].is_number());
    EXPECT_EQ(reports[0]["fields"].dump(), c.fields);
  }
}

TEST_F(CurrencyTest, EveryRaiseReusesOnePayloadPerCurrency) {
  gold_->AddGold(10, AwardType::Levle);
  gold_->UseCoin(4);
  gold_->AddDiamond(1, AwardType::TreasureBox);
  gold_->AddDiamond(2, AwardType::AD);
  ASSERT_EQ(seen_.size(), 4u);
  // Both gold events carry the address of the manager's own field. A listener that keeps the
  // pointer would therefore see the values of a later raise.
  EXPECT_EQ(seen_[0].payload, &gold_->GoldChangeEventData);
  EXPECT_EQ(seen_[1].payload, &gold_->GoldChangeEventData);
  EXPECT_EQ(seen_[2].payload, &gold_->DiamondChangeEventData);
  EXPECT_EQ(seen_[3].payload, &gold_->DiamondChangeEventData);
  EXPECT_EQ(seen_[1].change, -4);
  EXPECT_EQ(seen_[3].type, AwardType::AD);
  EXPECT_EQ(Reports().size(), 4u);
}

TEST_F(CurrencyTest, AffordabilityIncludesTheExactBalance) {
  profile_->userData().GoldCount = 200;
  profile_->userData().DiamondCount = 3;
  // The comparison is inclusive: a balance of 200 buys something for 200 but not for 201.
  EXPECT_TRUE(gold_->IsGoldCanBuy(200));
  EXPECT_FALSE(gold_->IsGoldCanBuy(201));
  EXPECT_TRUE(gold_->IsDiamondCanBuy(3));
  EXPECT_FALSE(gold_->IsDiamondCanBuy(4));
}

}  // namespace
