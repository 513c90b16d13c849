/*
 * Tells the reflection registry which members of the core's objects can be reached by name, and
 * how. Each property is a getter with an optional setter, both small functions that forward to the
 * object's ordinary methods, so a write by name has the same side effects as a call from code.
 * Object references are handed out as Ref values.
 */
#include "engine/core/RegisterEngineTypes.h"

namespace rw {

namespace {

// An object's members, as the drive language and the kits name them.
void RegisterGameObject(Registry& r) {
  using G = GameObject;
  // "position" is converted into the parent's space when it is written, so its result depends on
  // where the parent is at that moment; "localPosition" is stored as given.
  r.AddObjectType<G>("GameObject")
      .Property("active", [](const G& g) { return g.ActiveSelf(); }, [](G& g, bool on) { g.SetActive(on); }, false)
      .Property("activeInHierarchy", [](const G& g) { return g.ActiveInHierarchy(); })
      .Property("name", [](const G& g) { return g.Name(); }, [](G& g, const std::string& n) { g.SetName(n); }, false)
      .Property("tag", [](const G& g) { return g.Tag(); }, [](G& g, const std::string& t) { g.SetTag(t); }, false)
      .Property("layer", [](const G& g) { return g.Layer(); }, [](G& g, int l) { g.SetLayer(l); }, false)
      .Property("position", [](const G& g) { return g.GetTransform().Position(); },
                [](G& g, Vec3 p) { g.GetTransform().SetPosition(p); }, false)
      .Property("rotation", [](const G& g) { return g.GetTransform().EulerAngles(); },
                [](G& g, Vec3 e) { g.GetTransform().SetEulerAngles(e); }, false)
      .Property("localPosition", [](const G& g) { return g.GetTransform().LocalPosition(); },
                [](G& g, Vec3 p) { g.GetTransform().SetLocalPosition(p); }, false)
      .Property("localRotation", [](const G& g) { return g.GetTransform().LocalEulerAngles(); },
                [](G& g, Vec3 e) { g.GetTransform().SetLocalEulerAngles(e); }, false)
      .Property("localScale", [](const G& g) { return g.GetTransform().LocalScale(); },
                [](G& g, Vec3 s) { g.GetTransform().SetLocalScale(s); }, false)
      .Property("childCount", [](const G& g) { return g.GetTransform().ChildCount(); })
      .Indexed("child", [](const G& g) { return g.GetTransform().ChildCount(); },
               [](const G& g, std::size_t i) {
                 // ChildCount sets the bound for the index; GetChild itself throws on one outside
                 // it.
                 return Ref<GameObject>(&g.GetTransform().GetChild(static_cast<int>(i)).Owner());
               })
      .Property("parent", [](const G& g) {
        // A root object has no parent transform and reads as an empty reference.
        const Transform* p = g.GetTransform().Parent();
        return p ? Ref<GameObject>(&p->Owner()) : Ref<GameObject>();
      });
}

}  // namespace

void RegisterCoreTypes(Registry& r) {
  // Without a setter, "enabled" is read-only on a plain component. Behaviour below declares it
  // again with one, and lookup finds that first.
  r.Add<Component, Component>("Component")
      .Property("enabled", [](const Component& c) { return c.Enabled(); })
      .Property("gameObject", [](const Component& c) { return Ref<GameObject>(&c.Owner()); });
  // A property, so that every write (scene file, drive, kit) runs the enable or disable moment
  // once, and none when the value does not change.
  r.Add<Behaviour, Component>("Behaviour")
      .Property("enabled", [](const Behaviour& b) { return b.Enabled(); },
                [](Behaviour& b, bool on) { b.SetEnabled(on); })
      .Info()
      .create = nullptr;
  r.Add<Transform, Component>("Transform").Info().create = nullptr;
  RegisterGameObject(r);
  r.AddObjectType<Asset>("Asset").Property("name", [](const Asset& a) { return a.name; });
}

}  // namespace rw
