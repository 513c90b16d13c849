#pragma once
// The immediate-mode GUI: behaviours draw labels, boxes, buttons and textures in their GUI
// pass (frame step 9). Rectangles are in GUI space: origin top-left, y down, in pixels.
// Outside a GUI pass the calls draw nothing and buttons report nothing.
//
// The skin and the tint are reset to the default skin and white at the start of each frame's
// pass; a behaviour that sets them does so for the rest of that pass.
#include <string>
#include <string_view>

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace rw {

struct GuiStyleState {
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  Ref<Texture> background;
};

// A plain value: copying a style makes an independent style.
struct GuiStyle {
  GuiStyleState normal;
  GuiStyleState hover;
  GuiStyleState active;  // while pressed
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // 0: the skin's font size
  FontStyle fontStyle = FontStyle::Normal;
  Ref<Font> font;  // unset: the skin's font
  bool wordWrap = false;
};

// A skin: the styles of boxes, buttons and labels and the font they default to. Skins are
// assets by name; a name without a definition is a copy of the default skin.
class GuiSkin : public Asset {
 public:
  static constexpr const char* kAssetKind = "GUISkin";
  GuiSkin();
  Ref<Font> font;
  int fontSize = 12;
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;
};

class Gui {
 public:
  static void Label(Rect r, std::string_view text);
  static void Label(Rect r, std::string_view text, const GuiStyle& style);
  static void Box(Rect r, std::string_view text);
  static void Box(Rect r, std::string_view text, const GuiStyle& style);
  // True in the pass in which a click (a press that began inside the rectangle) was released
  // inside it; a click is reported to the first button drawn under it only.
  static bool Button(Rect r, std::string_view text);
  static bool Button(Rect r, std::string_view text, const GuiStyle& style);
  // A button that the back input clicks too: Escape or a pad's B going down in this frame, unless
  // something earlier in the frame took it (a shown back button of the retained UI, a control
  // that answered the key). The first back button of the pass takes it.
  static bool BackButton(Rect r, std::string_view text);
  static bool BackButton(Rect r, std::string_view text, const GuiStyle& style);
  // Stretched over the rectangle; a missing texture draws nothing.
  static void DrawTexture(Rect r, const Ref<Texture>& texture);

  // The skin of the pass; changes to it last (the default skin's too).
  static GuiSkin& Skin();
  // A missing skin puts the default skin back.
  static void SetSkin(const Ref<GuiSkin>& skin);
  static GuiSkin& DefaultSkin();
  // Multiplies every colour drawn after it in the pass.
  static Color Tint();
  static void SetTint(Color tint);
  // While false, buttons draw greyed and report no clicks.
  static bool Enabled();
  static void SetEnabled(bool enabled);
};

}  // namespace rw
