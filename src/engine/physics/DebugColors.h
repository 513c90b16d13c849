#pragma once
// The debug view's colour of each kind of thing it draws. The wire frames and the legend both
// read this one table, so that what the legend names is what the lines show.
#include <array>

#include "platform/Math.h"

namespace rw::debugview {

struct Kind {
  const char* name;       // as the legend names it
  const char* colorName;  // the colour the legend names
  Color color;
};

// A static grey well below white, so that it still reads as grey over a bright sky.
inline constexpr Kind kStatic{"static colliders", "grey", {0.55f, 0.55f, 0.55f, 1}};
inline constexpr Kind kBody{"bodies", "orange", {1, 0.6f, 0.2f, 1}};
inline constexpr Kind kTrigger{"triggers", "green", {0.2f, 1, 0.3f, 1}};
inline constexpr Kind kCharacter{"characters", "blue", {0.3f, 0.6f, 1, 1}};
inline constexpr Kind kNavigation{"navigation", "violet", {0.75f, 0.35f, 1, 0.8f}};

inline constexpr std::array<Kind, 5> kKinds{kStatic, kBody, kTrigger, kCharacter, kNavigation};

}  // namespace rw::debugview
