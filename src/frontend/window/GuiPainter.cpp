/*
 * Turns recorded GUI draws into batch quads and text, one record at a time in list order. For each
 * record DrawOne lays down the background first, then the text inside a padded rectangle. A record
 * without a background can still draw text, and each one counts in the stats whether or not it put
 * anything on screen.
 */
#include "frontend/window/GuiPainter.h"

#include <algorithm>

#include "engine/ui/GuiSystem.h"
#include "frontend/window/Batch2D.h"
#include "frontend/window/FontAtlas.h"
#include "frontend/window/FontLibrary.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/TextLayout.h"
#include "frontend/window/TextureCache.h"

namespace rw {
namespace {


// Text keeps off the edges of boxes and buttons as in the usual GUI skins.
constexpr float kPadX = 4, kPadY = 2;

}  // namespace

void GuiPainter::Draw(const std::vector<GuiDraw>& pass, FrameStats& stats) {
  for (const GuiDraw& d : pass) {
    DrawOne(d);
    ++stats.guiRecords;
  }
}

void GuiPainter::DrawOne(const GuiDraw& d) {
  Color backTint = d.tint;
  if (!d.enabled) backTint.a *= 0.5f;
  if (const TextureCache::Entry* tex = textures_.Get(d.background)) {
    if (tex->solid) {
      const Color& s = *tex->solid;
      // Tint and entry colour multiply: alpha 0.5 under a disabled control's tint of 0.5 gives
      // 0.25.
      batch_.Solid(d.rect, {backTint.r * s.r, backTint.g * s.g, backTint.b * s.b, backTint.a * s.a});
    } else {
      batch_.SetTexture(tex->id);
      // Texture rows are bottom first, so the top of the rectangle is v = 1.
      batch_.Quad(d.rect, {0, 1, 1, -1}, backTint);
    }
  }
  if (d.kind == GuiDrawKind::Texture || d.text.empty() || d.textColor.a <= 0) return;
  int size = std::max(1, d.fontSize);
  const Font* font = d.font.Get();
  bool bold = d.style.fontStyle == FontStyle::Bold || d.style.fontStyle == FontStyle::BoldAndItalic;
  const FontAtlas& atlas = fonts_.AtlasFor(font ? font->name : "", font ? font->file : "", bold, size);
  TextLayout::Options o;
  // The cast needs both enums to number their positions alike.
  o.anchor = static_cast<TextLayout::Anchor>(static_cast<int>(d.style.alignment));
  o.wrap = d.style.wordWrap;
  o.italic = d.style.fontStyle == FontStyle::Italic || d.style.fontStyle == FontStyle::BoldAndItalic;
  float padX = d.kind == GuiDrawKind::Label ? 2 : kPadX, padY = kPadY;
  // A 100 by 30 button leaves 92 by 26 for text; a rectangle smaller than its padding ends at
  // zero, not below.
  Rect inner{d.rect.x + padX, d.rect.y + padY, std::max(0.0f, d.rect.width - 2 * padX), std::max(0.0f, d.rect.height - 2 * padY)};
  TextLayout::Draw(batch_, atlas, d.text, inner, d.textColor, o);
}

}  // namespace rw
