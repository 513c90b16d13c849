#pragma once
// Draws one camera's view of the world: sky or clear colour, the opaque meshes instanced by
// mesh and texture (near first), then the transparent ones far to near, with one
// directional light, up to four point lights, ambient light and distance fog. Items outside
// the view are culled; small round ones are drawn with coarser meshes.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/window/GlShader.h"
#include "frontend/window/GlMesh.h"
#include "platform/Math.h"

namespace rw {

struct FrameStats;

struct DrawItem {
  const GlMesh* mesh = nullptr;
  const GlMesh* middle = nullptr;  // drawn instead when the item covers fewer pixels
  const GlMesh* coarse = nullptr;  // and these when fewer still
  const GlMesh* tiny = nullptr;
  GLuint texture = 0;  // 0 draws untextured
  bool transparent = false;
  MeshInstance instance{};
  float sortKey = 0;  // filled by the renderer: squared distance from the eye
  bool lit = false;   // filled by the renderer: within reach of a point light
};

struct SceneLighting {
  glm::vec3 sunDirection{0.3f, -1, 0.4f};  // the way the light travels
  glm::vec3 sunColor{0};                   // colour times intensity; zero for no sun
  glm::vec3 ambient{0.35f, 0.38f, 0.42f};
  struct Point {
    glm::vec3 position;
    glm::vec3 color;  // times intensity
    float range;
  };
  std::array<Point, 4> points{};
  int pointCount = 0;
};

struct SceneFog {
  bool enabled = false;
  glm::vec3 color{0.5f, 0.5f, 0.5f};
  float start = 0, end = 300;  // linear, in metres from the camera
  float density = 0;           // exponential squared when above 0; start and end then unused
};

struct SceneSky {
  glm::vec3 top{0.22f, 0.42f, 0.75f};
  glm::vec3 horizon{0.70f, 0.80f, 0.90f};
  glm::vec3 bottom{0.30f, 0.30f, 0.32f};
};

struct SceneView {
  glm::mat4 view{1}, projection{1};
  glm::vec3 eye{0};
  int x = 0, y = 0, width = 1, height = 1;  // viewport in framebuffer pixels, y from the bottom
  enum class Clear { Sky, Color, Depth, Nothing } clear = Clear::Sky;
  glm::vec4 background{0, 0, 0, 1};
};

class SceneRenderer {
 public:
  // Needs a current GL context.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Culls, sorts and draws the items (which it reorders). Leaves depth testing off.
  void Draw(const SceneView& view, const SceneLighting& lighting, const SceneFog& fog, const SceneSky& sky,
            std::vector<DrawItem>& items, FrameStats& stats);
  // Lines in world space (pairs of points), over everything when onTop, else depth-tested.
  void DrawLines(const SceneView& view, const std::vector<glm::vec3>& points, const glm::vec4& color, bool onTop,
                 FrameStats& stats);
  GLuint InstanceBuffer() const { return instanceBuffer_; }

 private:
  struct LitSetup {
    glm::mat4 viewProj;
    glm::vec3 eye;
    const SceneLighting* lighting;
    const SceneFog* fog;
  };
  struct LitVariant {
    bool perPixel = false;
    int points = 0;  // per-pixel only
    int fog = 0;
    bool textured = false;
  };
  static constexpr int kFogKinds = 3;  // none, linear, exponential squared
  static constexpr int kMaxPoints = 4;

  GlShader& Lit(const LitVariant& v);
  void UseLit(GlShader& program, const LitVariant& v, const LitSetup& setup);
  void DrawSky(const SceneView& view, const SceneSky& sky, FrameStats& stats);
  void DrawRuns(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end, const LitSetup& setup,
                FrameStats& stats);
  void Warm(const GlMesh& mesh, int emptyInstance, int fog, const LitSetup& setup);

  // Per-vertex, then per-pixel with 0 to 4 point lights; by fog kind; untextured, textured.
  std::array<std::unique_ptr<GlShader>, (kMaxPoints + 2) * kFogKinds * 2> lit_;
  GlShader sky_, lines_;
  GLuint instanceBuffer_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
  GLuint emptyVao_ = 0, skyBuffer_ = 0, lineVao_ = 0, lineBuffer_ = 0;
  int skyVertices_ = 0;
  std::vector<MeshInstance> instances_;
  std::array<bool, kFogKinds> warmed_{};
};

}  // namespace rw
