/*
 * Front end of an immediate-mode GUI: each call passes a rectangle and text to the current
 * GuiSystem, which records the item and, for buttons, answers whether it was clicked. Without a
 * current system, drawing does nothing, buttons answer false and the getters give defaults. Skin,
 * tint and enabled live in the GuiSystem and are reset by its Begin, so callers set them again in
 * each pass.
 */
#include "platform/Gui.h"

#include "engine/ui/GuiSystem.h"
#include "platform/Asset.h"

namespace rw {

namespace {
Ref<Texture> Solid(const char* name) { return AssetLibrary::Find<Texture>(name); }
}  // namespace

// Sets only alignment, wrapping and text colours. The backgrounds are added in DefaultSkin, as
// they need the asset library.
GuiSkin::GuiSkin() {
  label.alignment = TextAnchor::UpperLeft;
  label.wordWrap = true;
  button.alignment = TextAnchor::MiddleCenter;
  button.hover.textColor = {1, 1, 1, 1};
  button.active.textColor = {1, 1, 1, 1};
  box.alignment = TextAnchor::UpperCenter;
  box.normal.textColor = {0.8f, 0.8f, 0.8f, 1};
}

GuiSkin& Gui::DefaultSkin() {
  // Made on first use, once the texture kind can make its solid colours, and kept for the run.
  static GuiSkin* skin = [] {
    // Never deleted, so references handed out by DefaultSkin stay valid until the process ends.
    auto* s = new GuiSkin;
    s->name = "default";
    s->box.normal.background = Solid("#000000a0");
    s->button.normal.background = Solid("#404040e0");
    s->button.hover.background = Solid("#585858e0");
    s->button.active.background = Solid("#282828e0");
    return s;
  }();
  return *skin;
}

void Gui::Label(Rect r, std::string_view text) {
  // A null style makes GuiSystem::Draw take the style for this kind from the current skin.
  if (GuiSystem* g = GuiSystem::Current()) g->Draw(GuiDrawKind::Label, r, text, nullptr, nullptr);
}
void Gui::Label(Rect r, std::string_view text, const GuiStyle& style) {
  if (GuiSystem* g = GuiSystem::Current()) g->Draw(GuiDrawKind::Label, r, text, &style, nullptr);
}
void Gui::Box(Rect r, std::string_view text) {
  if (GuiSystem* g = GuiSystem::Current()) g->Draw(GuiDrawKind::Box, r, text, nullptr, nullptr);
}
void Gui::Box(Rect r, std::string_view text, const GuiStyle& style) {
  if (GuiSystem* g = GuiSystem::Current()) g->Draw(GuiDrawKind::Box, r, text, &style, nullptr);
}
bool Gui::Button(Rect r, std::string_view text) {
  GuiSystem* g = GuiSystem::Current();
  return g && g->Draw(GuiDrawKind::Button, r, text, nullptr, nullptr);
}
bool Gui::Button(Rect r, std::string_view text, const GuiStyle& style) {
  GuiSystem* g = GuiSystem::Current();
  return g && g->Draw(GuiDrawKind::Button, r, text, &style, nullptr);
}
bool Gui::BackButton(Rect r, std::string_view text) {
  GuiSystem* g = GuiSystem::Current();
  // The final true marks a back button, which also counts as clicked when the back key or back
  // button goes down.
  return g && g->Draw(GuiDrawKind::Button, r, text, nullptr, nullptr, true);
}
bool Gui::BackButton(Rect r, std::string_view text, const GuiStyle& style) {
  GuiSystem* g = GuiSystem::Current();
  return g && g->Draw(GuiDrawKind::Button, r, text, &style, nullptr, true);
}
void Gui::DrawTexture(Rect r, const Ref<Texture>& texture) {
  if (!texture.IsAlive()) return;
  if (GuiSystem* g = GuiSystem::Current()) g->Draw(GuiDrawKind::Texture, r, "", nullptr, &texture);
}

GuiSkin& Gui::Skin() {
  GuiSystem* g = GuiSystem::Current();
  return g && g->skin ? *g->skin : DefaultSkin();
}
void Gui::SetSkin(const Ref<GuiSkin>& skin) {
  // A dead skin selects the default one, so this also serves to undo an earlier SetSkin.
  if (GuiSystem* g = GuiSystem::Current()) g->skin = skin.IsAlive() ? skin.Get() : &DefaultSkin();
}
Color Gui::Tint() {
  GuiSystem* g = GuiSystem::Current();
  return g ? g->tint : Color{1, 1, 1, 1};
}
void Gui::SetTint(Color tint) {
  // Affects only items drawn afterwards, since Draw copies the tint into each item.
  if (GuiSystem* g = GuiSystem::Current()) g->tint = tint;
}
bool Gui::Enabled() {
  GuiSystem* g = GuiSystem::Current();
  // True without a system, matching the value Begin sets.
  return !g || g->enabled;
}
void Gui::SetEnabled(bool enabled) {
  if (GuiSystem* g = GuiSystem::Current()) g->enabled = enabled;
}

}  // namespace rw
