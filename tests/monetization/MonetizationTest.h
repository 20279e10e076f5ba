#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/AdjustSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// A fresh runtime with a data folder of its own, fresh analytics stand-ins and the
// key-value store open there.
class MonetizationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data_ = scratch() / "data";
    std::filesystem::create_directories(data_);
    Engine::DataFolder::Set(data_);
    Engine::PlayerPrefs::Open(data_);
    Engine::GameAnalyticsSdk::SetInstance(nullptr);
    Engine::AdjustSdk::SetInstance(nullptr);
  }
  void TearDown() override {
    Engine::GameAnalyticsSdk::SetInstance(nullptr);
    Engine::AdjustSdk::SetInstance(nullptr);
    Engine::PlayerPrefs::Close();
    Engine::DataFolder::Set({});
    EngineTest::TearDown();
  }

  // Every line of analytics.jsonl, each parsed (a line that does not parse fails the test).
  std::vector<nlohmann::json> Reports() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(data_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << "analytics line does not parse: " << line;
      if (!parsed.is_discarded()) lines.push_back(parsed);
    }
    return lines;
  }
  // The reports of one back end and event name.
  std::vector<nlohmann::json> Reports(const std::string& backend, const std::string& event) const {
    std::vector<nlohmann::json> found;
    for (auto& line : Reports())
      if (line["backend"] == backend && line["event"] == event) found.push_back(line["fields"]);
    return found;
  }
  void ClearReports() { std::filesystem::remove(data_ / "analytics.jsonl"); }

  std::filesystem::path data_;
};

}  // namespace TestSupport
