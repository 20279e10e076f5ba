#pragma once

namespace GameCode {

// How a burst of reward icons flies: one after another from a point, or scattered
// around it first.
enum class GetType { List = 0, Range = 1 };

}  // namespace GameCode
