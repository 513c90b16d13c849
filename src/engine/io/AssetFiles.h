#pragma once
// Where the asset files of this run are (assets/sounds, assets/textures, assets/fonts,
// assets/materials.json), for the asset kinds that are made on demand by name.
#include <string>
#include <string_view>

namespace rw {

class AssetFiles {
 public:
  // The build's assets folder until told otherwise.
  static const std::string& Dir();
  static void SetDir(std::string dir);
  // Dir()/folder/name + extension when that file exists, else "".
  static std::string Find(std::string_view folder, std::string_view name, std::string_view extension);
};

}  // namespace rw
