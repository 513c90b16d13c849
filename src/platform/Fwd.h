/*
 * Declares engine types for headers that need only pointers or references.
 */
#pragma once
namespace rw {
class Object;
class GameObject;
class Component;
class Transform;
class Behaviour;
class Collider;
struct Collision;
class Template;
struct TypeInfo;
}  // namespace rw
