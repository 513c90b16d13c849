/*
 * Names the kinds of objective; ObjectiveHandler counts kill reports for Kill alone.
 */
#pragma once

namespace rw {

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };

}  // namespace rw
