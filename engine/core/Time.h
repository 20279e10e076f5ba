#pragma once

namespace Engine {

// Frame and game time, advanced by the runtime at the start of each frame.
class Time {
 public:
  // Game-time seconds of this frame, or fixedDeltaTime inside a fixed step.
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  // Game time since start-up; the fixed clock inside a fixed step.
  static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double timeAsDouble() { return time_; }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static int frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }
  // Share of a fixed step that game time has run past the last physics state; for drawing.
  static float fixedStepAlpha() { return alpha_; }
  static unsigned long long fixedStepCount() { return fixedStepCount_; }

  // The longest frame that counts; longer frames are cut to this.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // Physics steps a frame may run; the rest of a backlog is dropped.
  static constexpr int kMaximumFixedSteps = 5;

 private:
  friend class Runtime;
  static void Reset();

  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double fixedTime_ = 0;
  static inline float fixedDeltaTime_ = 1.0f / 60.0f;
  static inline float timeScale_ = 1;
  static inline int frameCount_ = 0;
  static inline bool inFixedStep_ = false;
  static inline float alpha_ = 0;
  static inline unsigned long long fixedStepCount_ = 0;
};

// Application-wide settings the game reads or sets.
class Application {
 public:
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static bool isHeadless() { return headless_; }
  // A development build: a Debug build, or a run started with --debug. Debug features
  // (cheat keys, test switches, the ad debug panel) answer only here.
  static bool isDebugBuild() { return debugBuild_; }
  static void SetDebugBuild(bool debug) { debugBuild_ = debug; }
  static void SetHeadless(bool headless) { headless_ = headless; }
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }

 private:
  static inline int targetFrameRate_ = -1;
  static inline bool headless_ = false;
#ifdef NDEBUG
  static inline bool debugBuild_ = false;
#else
  static inline bool debugBuild_ = true;
#endif
  static inline bool quitRequested_ = false;
};

}  // namespace Engine
