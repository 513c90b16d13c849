#pragma once
// Everything the front end needs to draw one frame, collected after the frame's GUI pass:
// cameras, lights, meshes with their materials, the retained UI in drawing order and the
// immediate-mode GUI pass.
#include <string>
#include <vector>

#include "engine/ui/GuiSystem.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace rw {

struct RenderFrame {
  int width = 0;
  int height = 0;

  struct View {
    Handle camera;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 position{0, 0, 0};
    Rect viewport;  // pixels, touch space
    CameraClear clear = CameraClear::Skybox;
    Color background;
    bool main = false;
  };
  std::vector<View> cameras;  // enabled cameras, lowest depth first

  struct LightItem {
    LightType type = LightType::Directional;
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};
  };
  std::vector<LightItem> lights;

  struct MeshItem {
    Handle renderer;
    MeshPrimitive mesh = MeshPrimitive::Box;
    glm::mat4 model{1.0f};
    Color color{1, 1, 1, 1};  // the material's, white without one
    Ref<Material> material;
    Ref<Texture> mainTexture;
  };
  std::vector<MeshItem> meshes;

  struct UiItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    Handle element;
    Rect rect;  // touch space
    Color color{1, 1, 1, 1};  // the graphic's colour times its selectable's state tint
    int canvasOrder = 0;
    float rotation = 0;  // degrees about the screen's normal, counter-clockwise (images only)
    // Images
    Ref<Texture> texture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Texts
    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color shadowColor{0, 0, 0, 0};  // times the graphic's alpha
    Vec2 shadowOffset{0, 0};        // touch space pixels
    Color outlineColor{0, 0, 0, 0}; // times the graphic's alpha
    float outlineWidth = 0;         // pixels
  };
  std::vector<UiItem> ui;

  std::vector<GuiDraw> gui;

  // Fills the frame from the current world.
  void Collect(const std::vector<GuiDraw>& guiPass);
};

}  // namespace rw
