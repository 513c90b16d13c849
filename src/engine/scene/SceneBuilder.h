#pragma once
// Turns object descriptions into staged objects: one builder per scene or template build.
// Objects and non-reference fields are made first; "#id" references wait until every object
// of their scope exists. A template instance gets a scope of its own for the ids inside its
// description; the instance's overrides resolve in the scope of the description that wrote
// them.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "platform/Reflect.h"

namespace rw {

class World;

class SceneBuilder {
 public:
  using TemplateList = std::vector<const Template*>;
  static constexpr int kMaxTemplateDepth = 32;

  SceneBuilder(World& world, std::vector<LoadError>& errors) : world_(world), errors_(errors) {}

  // Builds every object of the document's "objects" as roots in the document scope.
  void BuildDocument(const SceneDoc& doc, const TemplateList* locals);
  // Builds one instance of t as a root; nullptr when nothing could be made.
  GameObject* BuildInstance(const Template& t);
  // Resolves the document scope's references. True when no error was reported by this builder.
  bool Finish();
  // --check: also an error what loading lets pass, since it still runs: an asset name no file
  // (nor the engine) provides, and a UI call entry naming a type or operation that is not there.
  void CheckStrictly() { strict_ = true; }

  const std::vector<GameObject*>& Roots() const { return roots_; }

 private:
  struct Where {
    std::string file;
    std::string path;
    std::string component;
    std::string field;
  };
  struct PendingRef {
    void* at;
    const TypeDesc* type;
    std::string id;
    Where where;
  };
  struct Scope {
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<PendingRef> refs;
  };
  // The lexical surroundings of a description: its file, the templates it sees, its ids.
  struct Context {
    const std::string* file;
    const TemplateList* locals;
    Scope* scope;
  };

  // rootName: the template's name when desc is that template's own description.
  GameObject* BuildObject(const nlohmann::json& desc, const Context& ctx, const std::string& parentPath,
                          Transform* parent, const std::string* rootName);
  GameObject* Instantiate(const Template& t, Transform* parent);
  GameObject& NewObject(const std::string& name, Transform* parent);
  void ApplyComponent(GameObject& go, const nlohmann::json& desc, const Context& ctx, const std::string& path,
                      const std::vector<Component*>& inherited, std::vector<bool>& used);
  void SetField(void* owner, const FieldDesc& f, const nlohmann::json& v, const Context& ctx, Where where);
  void SetProperty(void* owner, const FieldDesc& f, const TypeDesc& type, const nlohmann::json& v, const Context& ctx,
                   const Where& where);
  void SetValue(void* at, const TypeDesc* type, const nlohmann::json& v, const Context& ctx, const Where& where);
  void SetRef(void* at, const TypeDesc* type, const nlohmann::json& v, const Context& ctx, const Where& where);
  void Write(void* at, const TypeDesc* type, const Value& value, const Where& where);
  bool ReadVec3(const nlohmann::json& v, Vec3& out, const Where& where);
  void Resolve(Scope& scope);
  void CheckUiCall(const void* at, const Where& where);
  const Template* FindTemplate(const Context& ctx, const std::string& name) const;
  void Error(const Where& where, std::string message);

  World& world_;
  std::vector<LoadError>& errors_;
  std::set<std::string> reported_;
  std::size_t errorCount_ = 0;
  bool strict_ = false;
  Scope documentScope_;
  std::vector<const Template*> building_;  // templates being instanced, outermost first
  std::vector<GameObject*> roots_;
};

}  // namespace rw
