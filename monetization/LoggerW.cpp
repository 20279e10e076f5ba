/*
 * Forwards messages to the engine log while the switch is open and drops them otherwise, through
 * one shared instance created on demand.
 */
#include "monetization/LoggerW.h"

#include <memory>
#include <mutex>

#include "engine/core/Debug.h"

namespace GameCode {

LoggerW& LoggerW::Instance() {
  static std::mutex lock;
  static std::unique_ptr<LoggerW> instance;
  std::lock_guard<std::mutex> guard(lock);
  if (!instance) instance.reset(new LoggerW());
  return *instance;
}

void LoggerW::Log(const std::string& message) const {
  if (open_) Engine::Debug::Log(message);
}

}  // namespace GameCode
