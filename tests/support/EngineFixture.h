#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace TestSupport {

// Captures log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    id_ = Engine::Debug::AddListener([this](Engine::LogType type, std::string_view text) {
      lines.emplace_back(text);
      types.push_back(type);
    });
  }
  ~LogCapture() { Engine::Debug::RemoveListener(id_); }
  bool Contains(std::string_view text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines)
      if (l == text) ++n;
    return n;
  }
  std::vector<std::string> lines;
  std::vector<Engine::LogType> types;

 private:
  int id_;
};

// A fresh runtime per test, and a scratch folder for files the test writes.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Runtime::Reset();
    Engine::Debug::SetQuiet(true);
    // A parameterised test's name holds a '/': flattened, so the whole folder goes at the end.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    scratch_ = std::filesystem::temp_directory_path() /
               ("tumbleroad-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
  }
  void TearDown() override {
    Engine::Runtime::Reset();
    Engine::Resources::SetRoot(TUMBLEROAD_SOURCE_ASSETS);
    Engine::Debug::SetQuiet(false);
    std::filesystem::remove_all(scratch_);
  }
  // Ticks `n` frames of 1/60 s.
  static void Frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Engine::Tick(seconds);
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    auto path = scratch_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Makes the scratch folder the asset folder.
  void UseScratchAssets() { Engine::Resources::SetRoot(scratch_); }
  const std::filesystem::path& scratch() const { return scratch_; }

 private:
  std::filesystem::path scratch_;
};

}  // namespace TestSupport
