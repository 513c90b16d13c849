#include "frontend/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/window/FrameStats.h"
#include "frontend/window/LodMeshes.h"

namespace rw {
namespace {

// The lit program's variants, chosen per run of draws and built on first use:
//   PIXEL   1 lights each pixel (things a point light reaches, and the two-sided fading pass);
//           0 lights each vertex, which for the sun and the ambient light looks the same on
//           these meshes and spares a software rasteriser most of a pixel's work
//   POINTS  point lights, a fixed count so that the loop unrolls (a loop whose count is known
//           only at run time costs more there than the rest of the shading)
//   FOG     0 none, 1 linear, 2 exponential squared: only the formula in use is compiled
//   TEXTURE 0 when the run has no texture, so no sampling
// Fog stays per pixel: on a long wall the distance at its middle is far from the mean of its
// corners'.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if TEXTURE
out vec2 vUv;
#endif
#if FOG > 0
out vec3 vFromEye;
#endif
#if PIXEL
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
#else
out vec4 vShade;  // colour times sun and ambient light
out vec3 vEmission;
#endif
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  // The cofactor matrix carries normals through any scale without an inverse.
  mat3 m = mat3(iModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
#if TEXTURE
  vUv = aUv;
#endif
#if FOG > 0
  vFromEye = world.xyz - uEye;
#endif
#if PIXEL
  vWorld = world.xyz;
  vNormal = cofactor * aNormal;
  vColor = iColor;
  vEmission = iEmission;
#else
  vec3 n = normalize(cofactor * aNormal);
  vec3 light = iEmission.w < 0.5 ? uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0) : vec3(1.0);
  vShade = vec4(iColor.rgb * light, iColor.a);
  vEmission = iEmission.rgb;
#endif
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
#if TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if FOG > 0
in vec3 vFromEye;
uniform vec3 uFogColor;
uniform vec3 uFog;  // linear: end / (end - start), -1 / (end - start); exponential: density
#endif
#if PIXEL
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#else
in vec4 vShade;
in vec3 vEmission;
#endif
#if POINTS > 0
uniform vec3 uPointPos[POINTS];
uniform vec3 uPointColor[POINTS];
uniform float uPointRange[POINTS];
#endif
out vec4 fragColor;
void main() {
#if TEXTURE
  vec4 texel = texture(uTexture, vUv);
#else
  vec4 texel = vec4(1.0);
#endif
#if PIXEL
  vec4 base = texel * vColor;
  vec3 color = base.rgb;
  if (vEmission.w < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
#if POINTS > 0
    for (int i = 0; i < POINTS; ++i) {
      vec3 d = uPointPos[i] - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
#endif
    color = base.rgb * light;
  }
  color += vEmission.rgb;
#else
  vec4 base = texel * vShade;
  vec3 color = base.rgb + vEmission;
#endif
#if FOG == 1
  color = mix(uFogColor, color, clamp(uFog.x + uFog.y * length(vFromEye), 0.0, 1.0));
#elif FOG == 2
  float z = uFog.x * length(vFromEye);
  color = mix(uFogColor, color, exp(-z * z));
#endif
  fragColor = vec4(color, base.a);
}
)";

// A screen-covering grid whose colour comes from the view direction at each corner: the
// gradient is smooth, so colouring corners instead of pixels looks the same and spares the
// software rasteriser a power function per pixel.
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
  vec4 nearPoint = uInverseViewProj * vec4(aPos, -1.0, 1.0);
  vec4 farPoint = uInverseViewProj * vec4(aPos, 1.0, 1.0);
  float y = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w).y;
  vColor = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.4));
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr int kSkyColumns = 24, kSkyRows = 32;

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

constexpr const char* kLineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Gribb-Hartmann planes of a view-projection matrix; a sphere outside any plane is culled.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Visible(const glm::vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

SceneRenderer::SceneRenderer() {
  // Every variant is built now: a broken shader fails at start, and no frame waits on a build.
  for (bool perPixel : {false, true})
    for (int points = 0; points <= (perPixel ? kMaxPoints : 0); ++points)
      for (int fog = 0; fog < kFogKinds; ++fog)
        for (bool textured : {false, true}) Lit({perPixel, points, fog, textured});
  sky_.Build("sky", kSkyVertex, kSkyFragment);
  lines_.Build("lines", kLineVertex, kLineFragment);
  glGenBuffers(1, &instanceBuffer_);
  // The sky grid: rows are dense because the horizon's colour change is sharpest.
  std::vector<glm::vec2> grid;
  for (int r = 0; r < kSkyRows; ++r)
    for (int c = 0; c < kSkyColumns; ++c) {
      auto at = [](int i, int n) { return -1.0f + 2.0f * static_cast<float>(i) / n; };
      glm::vec2 a{at(c, kSkyColumns), at(r, kSkyRows)}, b{at(c + 1, kSkyColumns), at(r + 1, kSkyRows)};
      grid.insert(grid.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    }
  skyVertices_ = static_cast<int>(grid.size());
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(emptyVao_);
  glGenBuffers(1, &skyBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(glm::vec2)), grid.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &skyBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
}

GlShader& SceneRenderer::Lit(const LitVariant& v) {
  auto& slot = lit_[static_cast<std::size_t>(((v.points + (v.perPixel ? 1 : 0)) * kFogKinds + v.fog) * 2 + (v.textured ? 1 : 0))];
  if (!slot) {
    slot = std::make_unique<GlShader>();
    std::string defines = "#version 330 core\n#define PIXEL " + std::to_string(v.perPixel ? 1 : 0) + "\n#define POINTS " +
                          std::to_string(v.points) + "\n#define FOG " + std::to_string(v.fog) + "\n#define TEXTURE " +
                          std::to_string(v.textured ? 1 : 0) + "\n";
    slot->Build("lit", defines + kLitVertex, defines + kLitFragment);
  }
  return *slot;
}

void SceneRenderer::DrawSky(const SceneView& view, const SceneSky& sky, FrameStats& stats) {
  // Drawn after the opaque meshes at the far plane: the depth test leaves the pixels they
  // cover unshaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  sky_.Set("uInverseViewProj", glm::inverse(view.projection * view.view));
  sky_.Set("uTop", sky.top);
  sky_.Set("uHorizon", sky.horizon);
  sky_.Set("uBottom", sky.bottom);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, skyVertices_);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

void SceneRenderer::DrawRuns(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end, const LitSetup& setup,
                             FrameStats& stats) {
  // Items are sorted so that equal lighting, mesh and texture sit together; each run is one draw.
  std::size_t i = begin;
  const GlShader* bound = nullptr;
  while (i < end) {
    std::size_t j = i + 1;
    while (j < end && items[j].mesh == items[i].mesh && items[j].texture == items[i].texture && items[j].lit == items[i].lit) ++j;
    LitVariant v;
    v.perPixel = items[i].lit || items[i].transparent;
    v.points = items[i].lit ? setup.lighting->pointCount : 0;
    v.fog = !setup.fog->enabled ? 0 : setup.fog->density > 0 ? 2 : 1;
    v.textured = items[i].texture != 0;
    GlShader& program = Lit(v);
    if (&program != bound) {
      UseLit(program, v, setup);
      bound = &program;
    }
    if (v.textured) glBindTexture(GL_TEXTURE_2D, items[i].texture);
    items[i].mesh->Draw(static_cast<int>(i), static_cast<int>(j - i));
    ++stats.drawCalls;
    stats.triangles += items[i].mesh->IndexCount() / 3 * static_cast<int>(j - i);
    i = j;
  }
}

void SceneRenderer::Warm(const GlMesh& mesh, int emptyInstance, int fog, const LitSetup& setup) {
  // A software rasteriser compiles a program's pixel code for each state it is drawn in, on
  // first use: 5 ms or more on the frame thread, mid-play when a muzzle flash first lights
  // something. Drawing the instance that puts every corner at one point (so nothing is
  // rasterised) compiles the likely ones up front, once for each kind of fog.
  struct Use {
    bool perPixel;
    int points;
    bool blended;
  };
  // Three or four lights in reach at once are rare, and each such program costs tens of ms.
  const Use uses[] = {{false, 0, false}, {true, 1, false}, {true, 2, false}, {true, 0, true}, {true, 1, true}};
  for (const Use& u : uses) {
    LitVariant v;
    v.perPixel = u.perPixel;
    v.points = u.points;
    v.fog = fog;
    GlShader& program = Lit(v);
    UseLit(program, v, setup);
    if (u.blended) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    mesh.Draw(emptyInstance, 1);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::UseLit(GlShader& lit, const LitVariant& v, const LitSetup& setup) {
  const SceneLighting& lighting = *setup.lighting;
  const SceneFog& fog = *setup.fog;
  lit.Use();
  lit.Set("uViewProj", setup.viewProj);
  lit.Set("uEye", setup.eye);
  if (v.textured) lit.Set("uTexture", 0);
  lit.Set("uSunDir", glm::normalize(lighting.sunDirection));
  lit.Set("uSunColor", lighting.sunColor);
  lit.Set("uAmbient", lighting.ambient);
  for (int i = 0; i < v.points; ++i) {
    std::string n = std::to_string(i);
    lit.Set(("uPointPos[" + n + "]").c_str(), lighting.points[i].position);
    lit.Set(("uPointColor[" + n + "]").c_str(), lighting.points[i].color);
    lit.Set(("uPointRange[" + n + "]").c_str(), std::max(lighting.points[i].range, 0.01f));
  }
  if (v.fog == 0) return;
  lit.Set("uFogColor", fog.color);
  float span = std::max(fog.end - fog.start, 1e-4f);
  lit.Set("uFog", v.fog == 2 ? glm::vec3(fog.density, 0, 0) : glm::vec3(fog.end / span, -1.0f / span, 0));
}

void SceneRenderer::Draw(const SceneView& view, const SceneLighting& lighting, const SceneFog& fog, const SceneSky& sky,
                         std::vector<DrawItem>& items, FrameStats& stats) {
  glViewport(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.y, view.width, view.height);
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case SceneView::Clear::Sky:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case SceneView::Clear::Color:
      glClearColor(view.background.x, view.background.y, view.background.z, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case SceneView::Clear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case SceneView::Clear::Nothing:
      break;
  }

  glm::mat4 viewProj = view.projection * view.view;
  Frustum frustum(viewProj);
  const bool orthographic = view.projection[3][3] == 1.0f;
  const float pixelsPerUnit = view.projection[1][1] * static_cast<float>(view.height) * 0.5f;
  // Culled items move to the back; the rest are sorted opaque first by mesh and texture,
  // then transparent far to near.
  auto visibleEnd = std::partition(items.begin(), items.end(), [&](DrawItem& d) {
    glm::vec3 c = glm::vec3(d.instance.model * glm::vec4(d.mesh->center, 1));
    const glm::mat4& m = d.instance.model;
    float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    d.sortKey = glm::dot(c - view.eye, c - view.eye);
    float radius = d.mesh->radius * scale;
    if (d.coarse) {
      // On-screen radius: world radius over distance, times the projection's vertical scale.
      float distance = orthographic ? 1.0f : std::max(std::sqrt(d.sortKey), 1e-3f);
      float pixels = radius / distance * pixelsPerUnit;
      if (pixels < LodMeshes::kMiddleBelowPixels && d.middle) d.mesh = d.middle;
      if (pixels < LodMeshes::kCoarseBelowPixels) d.mesh = d.coarse;
      if (pixels < LodMeshes::kTinyBelowPixels && d.tiny) d.mesh = d.tiny;
    }
    if (!frustum.Visible(c, radius)) return false;
    // Point lights are shaded only on what their range reaches: elsewhere they add nothing.
    d.lit = false;
    for (int i = 0; i < lighting.pointCount && !d.lit; ++i) {
      float reach = radius + lighting.points[i].range;
      d.lit = glm::dot(c - lighting.points[i].position, c - lighting.points[i].position) < reach * reach;
    }
    return true;
  });
  auto opaqueEnd = std::partition(items.begin(), visibleEnd, [](const DrawItem& d) { return !d.transparent; });
  // Near first inside each run, so that the depth test spares the shading of hidden pixels.
  std::sort(items.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
    if (a.lit != b.lit) return a.lit < b.lit;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.sortKey < b.sortKey;
  });
  std::sort(opaqueEnd, visibleEnd, [](const DrawItem& a, const DrawItem& b) { return a.sortKey > b.sortKey; });
  auto visible = static_cast<std::size_t>(visibleEnd - items.begin());
  auto opaque = static_cast<std::size_t>(opaqueEnd - items.begin());
  stats.objectsDrawn += static_cast<int>(visible);
  stats.objectsCulled += static_cast<int>(items.size() - visible);
  if (visible == 0) {
    if (view.clear == SceneView::Clear::Sky) DrawSky(view, sky, stats);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    return;
  }

  // One more record, for warming programs: every corner at the origin, so no triangle has area.
  instances_.resize(visible + 1);
  for (std::size_t i = 0; i < visible; ++i) instances_[i] = items[i].instance;
  glm::mat4 point(0);
  point[3][3] = 1;
  instances_[visible] = MeshInstance{point, glm::vec4(0), glm::vec4(0)};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  auto bytes = static_cast<GLsizeiptr>((visible + 1) * sizeof(MeshInstance));
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

  LitSetup setup{viewProj, view.eye, &lighting, &fog};
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const int fogKind = !fog.enabled ? 0 : fog.density > 0 ? 2 : 1;
  if (!warmed_[static_cast<std::size_t>(fogKind)]) {
    warmed_[static_cast<std::size_t>(fogKind)] = true;
    Warm(*items[0].mesh, static_cast<int>(visible), fogKind, setup);
  }
  DrawRuns(items, 0, opaque, setup, stats);
  if (view.clear == SceneView::Clear::Sky) DrawSky(view, sky, stats);

  // Fading things: blended, depth-tested against the opaque pass but not written, both faces.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawRuns(items, opaque, visible, setup, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawLines(const SceneView& view, const std::vector<glm::vec3>& points, const glm::vec4& color, bool onTop,
                              FrameStats& stats) {
  if (points.empty()) return;
  glViewport(view.x, view.y, view.width, view.height);
  if (onTop)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  lines_.Use();
  lines_.Set("uViewProj", view.projection * view.view);
  lines_.Set("uColor", color);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)), points.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  ++stats.drawCalls;
}

}  // namespace rw
