#pragma once
// What the renderer draws: cameras, lights, renderers with a mesh primitive and a material,
// materials, textures and fonts. Headless runs keep all of it as data; the front end draws it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Physics.h"  // Bounds

namespace rw {

// How text sits in its rectangle, for retained-UI texts and GUI styles alike.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A texture by name: a file assets/textures/NAME.png when there is one, else a generated one:
// "white", "black", "gray", "red", "green", "blue", "yellow", "cyan", "magenta", "clear",
// "checker", or a colour "#rrggbb" / "#rrggbbaa". Any other name is a placeholder that the
// front end draws as a checker, so a scene may name a texture before its file exists.
class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "Texture";
  enum class Source { File, Solid, Checker, Placeholder };
  Source source = Source::Placeholder;
  std::string file;  // full path when Source::File
  Color color{1, 1, 1, 1};
  Color color2{0.5f, 0.5f, 0.5f, 1};  // the checker's second colour
  int width = 64;
  int height = 64;
};

// A sprite names the texture it shows (a sprite NAME shows the texture NAME).
class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "Sprite";
  Ref<Texture> texture;
};

// A font by name; the front end maps names it has no file for to its default face.
class Font : public Asset {
 public:
  static constexpr const char* kAssetKind = "Font";
  std::string file;  // assets/fonts/NAME.ttf when it exists
};

// A material: a colour, a main texture and further named textures ("_Illum", ...). Materials
// are shared: a change shows on every renderer that uses it. Defined in assets/materials.json:
//   { "materials": { "Skin": { "color": [1, 0.8, 0.7, 1], "mainTexture": "checker",
//                              "textures": { "_Illum": "glow" } } } }
// A name not defined there is a material of that colour when it names one ("red", "#ff8800"),
// else a white one.
class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "Material";
  Color color{1, 1, 1, 1};
  Ref<Texture> mainTexture;
  Color emissionColor{0, 0, 0, 1};
  std::string shader = "Standard";

  // "_MainTex" is the main texture; other names are kept by name. A missing reference clears
  // the slot.
  void SetTexture(std::string_view name, const Ref<Texture>& texture);
  Ref<Texture> GetTexture(std::string_view name) const;
  const std::map<std::string, Ref<Texture>, std::less<>>& Textures() const { return textures_; }

 private:
  std::map<std::string, Ref<Texture>, std::less<>> textures_;
};

// Unit primitives as the level editor makes them: a box of side 1, a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 across (along y), a plane 10 x 10 in x-z facing up, a
// quad 1 x 1 in x-y facing -z. All centred on the origin.
enum class MeshPrimitive { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  // Triangles a, b, c with (b - a) x (c - a) along the outward normal. The world is left-handed
  // (x right, y up, z forward), so they turn clockwise on the screen when seen from outside.
  std::vector<std::uint32_t> indices;
};

// Built once per primitive and kept for the run.
const MeshData& PrimitiveMesh(MeshPrimitive primitive);
Bounds PrimitiveBounds(MeshPrimitive primitive);

class Renderer : public Behaviour {
 public:
  MeshPrimitive mesh = MeshPrimitive::Box;
  Ref<Material> material;
  bool castShadows = true;
  // Axis-aligned bounds of the mesh in world space (empty for MeshPrimitive::None).
  Bounds WorldBounds() const;
};

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

struct ScreenRay {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras draw from low depth to high
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool orthographic = false;
  float orthographicSize = 5;
  Rect viewport{0, 0, 1, 1};  // fraction of the screen
  // The component that steers this camera (a kit's mouse look or follow view), so that others
  // can find it from the main camera. Set by the kit or the scene.
  Ref<Behaviour> control;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main();
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // Touch-space pixels (x, y) and the distance in front of the camera (z, negative behind).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  ScreenRay ScreenPointToRay(Vec2 touchPoint) const;
};

}  // namespace rw
