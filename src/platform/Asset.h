#pragma once
// Assets are named things that scenes refer to by name: sound clips, textures, materials,
// fonts, animation clips. Each kind declares kAssetKind; the library owns them for the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace rw {

class Asset : public Object {
 public:
  std::string name;
};

class AssetLibrary {
 public:
  // Takes ownership; a second asset of the same kind and name replaces the first.
  static Asset& Add(std::string kind, std::unique_ptr<Asset> asset);
  static Asset* Find(std::string_view kind, std::string_view name);
  template <class T>
  static T* Find(std::string_view name) {
    return dynamic_cast<T*>(Find(T::kAssetKind, name));
  }
  static std::vector<Asset*> All(std::string_view kind);
  // Kinds whose unknown names are created on demand instead of being errors (a sound
  // clip named in a scene before its file exists is still a clip the front end can skip).
  // missing says, for --check, why a name is not provided ("no file sounds/x.wav"), or ""
  // when an asset file or the engine itself provides it.
  using MissingReason = std::string (*)(std::string_view name);
  static void SetLenient(std::string kind, std::unique_ptr<Asset> (*make)(std::string_view name),
                         MissingReason missing = nullptr);
  static bool IsLenient(std::string_view kind);
  // "" when an asset of the kind and name was added, or its kind provides the name; else why not.
  static std::string Missing(std::string_view kind, std::string_view name);
};

// A scene-object template: an object description from which instances are created.
class Template : public Object {
 public:
  std::string name;
  std::string file;  // where it was read, for diagnostics
  struct Data;
  std::shared_ptr<const Data> data;
};

}  // namespace rw
