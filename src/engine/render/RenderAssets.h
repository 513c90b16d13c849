#pragma once
// The render asset kinds made on demand by name: textures (files or generated), sprites,
// fonts and materials (assets/materials.json, or a colour by name).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace rw {

class RenderAssets {
 public:
  // Makes Texture, Sprite, Font, Material and GUISkin lenient in the asset library.
  static void Install();
  // "red", "white", "clear", ... or "#rrggbb" / "#rrggbbaa"; nothing for other names.
  static std::optional<Color> NamedColor(std::string_view name);
  // Problems found in assets/materials.json (file, material and field named), once read.
  static const std::vector<std::string>& MaterialErrors();
  // Forgets the materials file so that the next lookup reads it again (after the assets
  // folder changed).
  static void Reset();
};

}  // namespace rw
