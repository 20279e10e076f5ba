#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Engine {

// A scene load or unload that runs over frames. Loads stop at 0.9 progress while
// allowSceneActivation is false.
class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // True when the operation ended without doing its work (an unknown scene, a broken file).
  bool failed() const { return failed_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }
  // Runs once when the operation is done (also when it failed).
  void OnCompleted(std::function<void(AsyncOperation&)> callback) { completed_ = std::move(callback); }

 private:
  friend class SceneManager;
  void Finish(bool failed) {
    progress_ = 1;
    done_ = true;
    failed_ = failed;
    if (completed_) completed_(*this);
  }
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allowSceneActivation_ = true;
  std::string sceneName_;
  std::function<void(AsyncOperation&)> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
