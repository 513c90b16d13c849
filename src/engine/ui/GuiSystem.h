#pragma once
// The immediate-mode GUI pass of a frame: what each Gui call drew, and which button a click
// completed on. The renderer draws the last finished pass; tests and the drive language's
// `gui "Label"` read it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"
#include "platform/Gui.h"

namespace rw {

enum class GuiDrawKind { Label, Box, Button, Texture };

struct GuiDraw {
  GuiDrawKind kind = GuiDrawKind::Label;
  Rect rect;  // GUI space
  std::string text;
  GuiStyle style;           // as given, or the skin's
  Color textColor{1, 1, 1, 1};  // the style state's colour for this draw, tinted
  Ref<Texture> background;  // the style state's background, or the drawn texture
  Color tint{1, 1, 1, 1};
  Ref<Font> font;  // the style's, else the skin's
  int fontSize = 12;
  bool hover = false;
  bool pressed = false;
  bool focused = false;  // a button that has the pad's focus
  bool clicked = false;  // a button that reported a click in this pass
  bool back = false;     // a button that the back input clicks
  bool enabled = true;
};

class GuiSystem {
 public:
  // Part of a world's EngineIo, which provides it: Gui calls draw into the current world's.
  GuiSystem();
  ~GuiSystem();
  GuiSystem(const GuiSystem&) = delete;
  GuiSystem& operator=(const GuiSystem&) = delete;
  static GuiSystem* Current();

  // Around the frame's GUI hooks.
  void Begin(const InputState& input);
  void End();
  bool InPass() const { return inPass_; }

  // The last finished pass (during a pass, the one before).
  const std::vector<GuiDraw>& LastPass() const { return last_; }
  // The first button of the last pass with this label, or nullptr.
  const GuiDraw* FindButton(std::string_view label) const;
  // Whether a button of the last pass lies under this GUI-space point: the GUI draws over
  // everything, so a press there is the GUI's.
  bool ButtonAt(Vec2 guiPoint) const;
  // Whether the last pass drew a button, and whether one of them has the pad's focus.
  bool HasButtons() const;
  bool HasFocus() const { return !focusText_.empty(); }
  // The focused button's rectangle in the last pass.
  bool FocusRect(Rect& out) const;
  // A click that completes at this GUI-space point in the next pass, as a press and release
  // there would.
  void QueueClick(Vec2 guiPoint);

  // For Gui: records a draw; for buttons, says whether the click completed on it (or, for a back
  // button, whether the back input came).
  bool Draw(GuiDrawKind kind, Rect r, std::string_view text, const GuiStyle* style, const Ref<Texture>* texture,
            bool back = false);

  GuiSkin* skin = nullptr;
  Color tint{1, 1, 1, 1};
  bool enabled = true;

 private:
  void Focus(const InputState& input);
  std::vector<GuiDraw> current_, last_;
  bool inPass_ = false;
  bool havePointer_ = false;
  Vec2 pointer_{0, 0};
  bool held_ = false;
  bool released_ = false;
  bool endedNow_ = false;
  bool pressActive_ = false;
  Vec2 pressStart_{0, 0};
  bool consumed_ = false;
  bool queued_ = false;
  bool backDown_ = false;  // the back input came in this frame and no back button took it yet
  // The pad's focus: the button of that label (its n-th of that label), pressed by A this pass.
  std::string focusText_;
  int focusNth_ = 0;
  bool focusPress_ = false;
  bool focusDrawn_ = false;
  Vec2 queuedAt_{0, 0};
};

}  // namespace rw
