/*
 * Owns the assets of the process, filed by kind and then by name. Find returns what was added or,
 * for a kind given a maker through SetLenient, makes the asset on first request and keeps it, so
 * later calls give the same object. Names made that way are marked, which lets Missing still
 * report them although the library now holds something under the name.
 */
#include "platform/Asset.h"

#include <map>
#include <set>

#include "platform/Reflect.h"

namespace rw {

namespace {
struct Library {
  std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>> byKind;
  std::map<std::string, std::unique_ptr<Asset> (*)(std::string_view), std::less<>> lenient;
  std::map<std::string, AssetLibrary::MissingReason, std::less<>> missing;
  std::set<std::string, std::less<>> madeOnDemand;  // OnDemandKey of each
};
std::string OnDemandKey(std::string_view kind, std::string_view name) {
  return std::string(kind) + '\n' + std::string(name);
}
Library& Lib() {
  static Library l;
  return l;
}
}  // namespace

Asset& AssetLibrary::Add(std::string kind, std::unique_ptr<Asset> asset) {
  // An asset added directly loses the on-demand mark. The name is read here and on the next line,
  // before the move empties the pointer.
  Lib().madeOnDemand.erase(OnDemandKey(kind, asset->name));
  auto& slot = Lib().byKind[kind][asset->name];
  // An asset already under this kind and name is destroyed here, so plain pointers to it must not
  // be kept across an Add.
  slot = std::move(asset);
  return *slot;
}

Asset* AssetLibrary::Find(std::string_view kind, std::string_view name) {
  auto& lib = Lib();
  auto k = lib.byKind.find(kind);
  if (k != lib.byKind.end()) {
    auto a = k->second.find(name);
    if (a != k->second.end()) return a->second.get();
  }
  auto l = lib.lenient.find(kind);
  if (l == lib.lenient.end()) return nullptr;
  auto made = l->second(name);
  made->name = std::string(name);
  Asset& added = Add(std::string(kind), std::move(made));
  // Must follow Add, because Add removes this very key.
  lib.madeOnDemand.insert(OnDemandKey(kind, name));
  return &added;
}

std::vector<Asset*> AssetLibrary::All(std::string_view kind) {
  std::vector<Asset*> out;
  auto k = Lib().byKind.find(kind);
  if (k != Lib().byKind.end())
    for (auto& [n, a] : k->second) out.push_back(a.get());
  return out;
}

void AssetLibrary::SetLenient(std::string kind, std::unique_ptr<Asset> (*make)(std::string_view),
                              MissingReason missing) {
  // Copies the kind first, as the next line moves from it.
  Lib().missing[kind] = missing;
  Lib().lenient[std::move(kind)] = make;
}

std::string AssetLibrary::Missing(std::string_view kind, std::string_view name) {
  auto& lib = Lib();
  auto k = lib.byKind.find(kind);
  const bool added = k != lib.byKind.end() && k->second.count(name) > 0 &&
                     lib.madeOnDemand.count(OnDemandKey(kind, name)) == 0;
  if (added) return "";
  auto m = lib.missing.find(kind);
  return m != lib.missing.end() && m->second != nullptr ? m->second(name) : "";
}

bool AssetLibrary::IsLenient(std::string_view kind) { return Lib().lenient.count(kind) > 0; }

namespace detail {
Asset* FindAsset(std::string_view kind, std::string_view name) { return AssetLibrary::Find(kind, name); }
}  // namespace detail

}  // namespace rw
