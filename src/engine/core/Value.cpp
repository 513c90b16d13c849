/*
 * Turns dynamically typed values into text and compares them, exactly or within a tolerance.
 * Integers and doubles meet as double through AsNumber. Handles are looked up in the object table
 * at the time of the call, so the text of a reference follows the present state of its object.
 * ValuesNear falls back on ValuesEqual for whatever is neither two numbers nor two tuples.
 */
#include "platform/Value.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"

namespace rw {

namespace {
std::string Number(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // At most nine significant digits, without trailing zeros: 0.1 gives 0.1, and 1234567890.0 gives
  // 1.23456789e+09.
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}
}  // namespace

// Leaves out untouched when it returns false; a bool does not count as a number.
bool AsNumber(const Value& v, double& out) {
  if (auto* i = std::get_if<std::int64_t>(&v)) {
    out = static_cast<double>(*i);
    return true;
  }
  if (auto* d = std::get_if<double>(&v)) {
    out = *d;
    return true;
  }
  return false;
}

std::string ToText(const Value& v) {
  struct V {
    std::string operator()(const Absent&) const { return "absent"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return Number(d); }
    std::string operator()(const std::string& s) const {
      std::string out = "\"";
      for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      return out + "\"";
    }
    std::string operator()(const Tuple& t) const {
      std::string out = "(";
      for (int i = 0; i < t.n; ++i) out += (i ? ", " : "") + Number(t.v[i]);
      return out + ")";
    }
    std::string operator()(Handle h) const {
      Object* o = ObjectTable::Resolve(h);
      if (!o) return h.index == 0 ? "none" : "missing";
      if (auto* go = dynamic_cast<GameObject*>(o)) return "object " + go->Name();
      if (auto* c = dynamic_cast<Component*>(o)) return c->TypeName() + " on " + c->Owner().Name();
      return "object";
    }
  };
  return std::visit(V{}, v);
}

bool ValuesEqual(const Value& a, const Value& b) {
  double x, y;
  // Integer 1 equals double 1.0 here, and NaN equals nothing, itself included.
  if (AsNumber(a, x) && AsNumber(b, y)) return x == y;
  // A reference compares with a component's object too: the same object is the same thing.
  if (auto* ha = std::get_if<Handle>(&a)) {
    if (auto* hb = std::get_if<Handle>(&b)) {
      if (*ha == *hb) return true;
      // Maps a component to its object, so handles to two components of one object compare equal.
      // Two different handles that resolve to nothing stay unequal, because of the null test on
      // oa.
      auto owner = [](Handle h) -> Object* {
        Object* o = ObjectTable::Resolve(h);
        if (auto* c = dynamic_cast<Component*>(o)) return &c->Owner();
        return o;
      };
      Object* oa = owner(*ha);
      return oa && oa == owner(*hb);
    }
    return false;
  }
  return a == b;
}

bool ValuesNear(const Value& a, const Value& b, double tolerance) {
  double x, y;
  if (AsNumber(a, x) && AsNumber(b, y)) return std::abs(x - y) <= tolerance;
  auto* ta = std::get_if<Tuple>(&a);
  auto* tb = std::get_if<Tuple>(&b);
  if (ta && tb) {
    if (ta->n != tb->n) return false;
    // The test is a negated <= so that a NaN part counts as too far apart.
    for (int i = 0; i < ta->n; ++i)
      if (!(std::abs(ta->v[i] - tb->v[i]) <= tolerance)) return false;
    return true;
  }
  return ValuesEqual(a, b);
}

}  // namespace rw
