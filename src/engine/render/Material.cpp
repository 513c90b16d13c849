/*
 * Keeps the main texture in its own field and the others in a map by slot name, where setting a
 * texture that is not alive erases the slot.
 */
#include "platform/Render.h"

namespace rw {

void Material::SetTexture(std::string_view name, const Ref<Texture>& texture) {
  if (name == "_MainTex") {
    mainTexture = texture;
    return;
  }
  auto it = textures_.find(name);
  if (!texture.IsAlive()) {
    if (it != textures_.end()) textures_.erase(it);
    return;
  }
  if (it != textures_.end())
    it->second = texture;
  else
    textures_.emplace(std::string(name), texture);
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
  if (name == "_MainTex") return mainTexture;
  auto it = textures_.find(name);
  return it == textures_.end() ? Ref<Texture>() : it->second;
}

}  // namespace rw
