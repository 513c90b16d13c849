/*
 * Reads a template's tag straight from its JSON description, giving "Untagged" when there is no
 * data or text tag.
 */
#include "engine/scene/SceneLoader.h"
#include "platform/Asset.h"
#include "platform/Objects.h"

namespace rw {

std::string TemplateTag(const Ref<Template>& t) {
  const Template& tp = *t;
  if (!tp.data) return "Untagged";
  const nlohmann::json& o = tp.data->object;
  if (auto it = o.find("tag"); it != o.end() && it->is_string()) return it->get<std::string>();
  return "Untagged";
}

}  // namespace rw
