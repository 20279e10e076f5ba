/*
 * Forwards each call to the matching engine debug function, so callers depend on this class and
 * not on the engine's Debug header.
 */
#include "framework/Message.h"

#include "engine/core/Debug.h"

namespace GameCore {

void Message::Log(const std::string& message) { Engine::Debug::Log(message); }
void Message::Warning(const std::string& message) { Engine::Debug::LogWarning(message); }
void Message::Error(const std::string& message) { Engine::Debug::LogError(message); }
void Message::Exception(const std::exception& exception) { Engine::Debug::LogException(exception); }

}  // namespace GameCore
