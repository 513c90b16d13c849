/*
 * Looks up types, fields and components by registered name and turns a miss into a fallback, false
 * or nullptr, so callers need no check that a class exists. Nothing is cached here: each call asks
 * the registry or the component's type again.
 */
#include "kits/KitLinks.h"

#include "platform/Objects.h"
#include "platform/Reflect.h"

namespace rw::kit {

namespace {
const StaticDesc* Static(std::string_view cls, std::string_view field) {
  const TypeInfo* type = Registry::Get().Find(cls);
  return type ? type->FindStatic(field) : nullptr;
}
}  // namespace

double ReadStaticNumber(std::string_view cls, std::string_view field, double fallback) {
  const StaticDesc* s = Static(cls, field);
  double out = fallback;
  // A static whose type has no reader, or whose value is not a number, also gives the fallback.
  if (!s || !s->type()->read) return fallback;
  return AsNumber(s->type()->read(s->address), out) ? out : fallback;
}

bool WriteStatic(std::string_view cls, std::string_view field, const Value& value) {
  const StaticDesc* s = Static(cls, field);
  if (!s || !s->type()->write) return false;
  // The writer answers with an error text, so an empty one means the value was taken.
  return s->type()->write(s->address, value).empty();
}

Component* FindLive(std::string_view typeName, bool includeInactive) {
  const TypeInfo* type = Registry::Get().Find(typeName);
  if (!type) return nullptr;
  // IsA lets a component of a derived type match too.
  for (Component* c : AllComponents(includeInactive))
    if (c->Type() && c->Type()->IsA(type)) return c;
  return nullptr;
}

Component* ComponentOn(const GameObject& go, std::string_view typeName) {
  const TypeInfo* type = Registry::Get().Find(typeName);
  if (!type) return nullptr;
  // A component already marked for destruction is passed over, so one added in its place can be
  // found.
  for (auto& c : go.Components())
    if (!c->IsDestroying() && c->Type() && c->Type()->IsA(type)) return c.get();
  return nullptr;
}

bool CallOnFirst(std::string_view typeName, std::string_view op, const std::vector<Value>& args) {
  Component* c = FindLive(typeName);
  return c && CallOperation(*c, op, args);
}

bool ReadField(const Component& c, std::string_view field, Value& out) {
  const FieldDesc* f = c.Type() ? c.Type()->FindField(field) : nullptr;
  if (!f || (!f->get && !f->type()->read)) return false;
  out = f->Read(&c);
  return true;
}

bool WriteField(Component& c, std::string_view field, const Value& value) {
  const FieldDesc* f = c.Type() ? c.Type()->FindField(field) : nullptr;
  if (!f || (f->IsProperty() ? !f->set : !f->type()->write)) return false;
  if (!f->Write(&c, value).empty()) return false;
  // The hook runs only once the write has succeeded, never after a refused value.
  if (f->afterSet) f->afterSet(&c);
  return true;
}

}  // namespace rw::kit
