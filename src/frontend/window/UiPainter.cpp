/*
 * Paints a frame's UI items, in the order the frame lists them, as quads, triangles and text in
 * one shared batch. Draw first collects the scroll viewports, then sets each item's clip and
 * passes it to DrawImage or DrawText with its rectangle in GUI space, where y grows downwards.
 * DrawImage fits, tiles, turns or cuts the picture, leaving radial fills to DrawRadial. Clips are
 * worked out from the transform parents and remembered for one Draw call. The frame carries most
 * settings, but some are read from the live element, which may be gone.
 */
#include "frontend/window/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "frontend/window/Batch2D.h"
#include "frontend/window/FontAtlas.h"
#include "frontend/window/FontLibrary.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/TextLayout.h"
#include "frontend/window/TextureCache.h"
#include "platform/Objects.h"

namespace rw {
namespace {

// No first rectangle means no limit yet. Rectangles that do not meet give one of zero size, not an
// empty optional, which would mean unclipped.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A point on the rectangle's border seen from c in direction angle (radians, y down).
glm::vec2 BorderPoint(const Rect& r, glm::vec2 c, float angle) {
  glm::vec2 d{std::cos(angle), std::sin(angle)};
  // Finds the nearest side along the ray. In a 100 by 50 rectangle seen from its centre at angle
  // 0, the right side gives t = 50 and the point (100, 25). Directions almost parallel to a side
  // skip it, which avoids dividing by nearly zero.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  // When c lies on the border, as for half and quarter fills, rounding may point the ray slightly
  // outwards; the result is then c itself.
  return c + d * std::max(t, 0.0f);
}

// Converts by number, so both enums must list the nine anchors in the same order.
TextLayout::Anchor AnchorOf(TextAnchor a) { return static_cast<TextLayout::Anchor>(static_cast<int>(a)); }

}  // namespace

void UiPainter::Prepare() {
  // Both maps are keyed by object addresses, so they are rebuilt for each Draw and must not
  // outlive it.
  viewports_.clear();
  clips_.clear();
  for (ScrollView* sv : FindObjectsOfType<ScrollView>()) {
    const RectTransform* vp = sv->viewport.Get();
    // A scroll view without a viewport of its own clips to its own rectangle.
    if (!vp) vp = sv->GetComponent<RectTransform>();
    if (vp) viewports_[vp] = sv;
  }
}

std::optional<Rect> UiPainter::ClipFor(const Transform& t) {
  // An empty optional is remembered as well, so siblings outside any viewport do not climb the
  // tree again.
  if (auto it = clips_.find(&t); it != clips_.end()) return it->second;
  std::optional<Rect> clip;
  if (const Transform* parent = t.Parent()) {
    // The parent's clip comes first and is narrowed by the parent's own rectangle if that is a
    // viewport. A viewport is thus clipped by those above it but not by itself, and nested ones
    // combine: 0 to 100 with 50 to 150 leaves 50 to 100.
    clip = ClipFor(*parent);
    const RectTransform* rt = parent->Owner().GetComponent<RectTransform>();
    if (rt && viewports_.count(rt)) clip = Intersect(clip, ToGui(rt->ScreenRect()));
  }
  clips_[&t] = clip;
  return clip;
}

void UiPainter::Draw(const RenderFrame& frame, FrameStats& stats) {
  height_ = static_cast<float>(frame.height);
  Prepare();
  for (const RenderFrame::UiItem& item : frame.ui) {
    // The element itself only for what the frame leaves out: its clip, spacing and aspect.
    const auto* element = static_cast<const Component*>(ObjectTable::Resolve(item.element));
    // An element that no longer resolves is drawn unclipped. Without viewports the climb through
    // the parents is skipped.
    batch_.SetClip(element && !viewports_.empty() ? ClipFor(element->GetTransform()) : std::nullopt);
    Rect gui = ToGui(item.rect);
    if (item.kind == RenderFrame::UiItem::Kind::Image)
      DrawImage(item, gui);
    else
      DrawText(item, gui);
    ++stats.uiElements;
  }
  // Clears the last item's clip so that it does not carry over to whatever uses the batch next.
  batch_.SetClip(std::nullopt);
}

void UiPainter::DrawImage(const RenderFrame::UiItem& item, const Rect& gui) {
  Color c = item.color;
  const TextureCache::Entry* tex = textures_.Get(item.texture);
  // A one-colour texture becomes part of the tint. From here on a null tex means a plain coloured
  // shape, so aspect and tiling do not apply to it.
  if (tex && tex->solid) {
    c = {c.r * tex->solid->r, c.g * tex->solid->g, c.b * tex->solid->b, c.a * tex->solid->a};
    tex = nullptr;
  }
  if (c.a <= 0 || gui.width <= 0 || gui.height <= 0) return;
  batch_.SetTexture(tex ? tex->id : 0);

  Rect r = gui;
  const auto* image = dynamic_cast<const Image*>(static_cast<const Object*>(ObjectTable::Resolve(item.element)));
  if (image && image->preserveAspect && tex && tex->height > 0) {
    float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
    // Shrinks the longer side and centres the rest: a square texture in a 200 by 100 box gets
    // width 100 and moves 50 to the right.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  // Texture rows are bottom first, so the top of the rectangle is v = 1. Without a texture
  // every corner reads the batch's plain white.
  auto uv = [&](Rect want) { return tex ? want : batch_.SolidUv(); };
  if (item.type == ImageType::Tiled && tex) {
    // One texture pixel per GUI pixel, starting at the bottom left. A 64 by 64 texture in a 160 by
    // 96 box runs u from 0 to 2.5 and v from 1.5 at the top to 0 at the bottom.
    batch_.Quad(r, {0, r.height / tex->height, r.width / tex->width, -r.height / tex->height}, c);
    return;
  }
  if (item.type != ImageType::Filled) {
    // Whole turns also take this simple path.
    if (std::fmod(item.rotation, 360.0f) == 0) {
      batch_.Quad(r, uv({0, 1, 1, -1}), c);
      return;
    }
    // Turned about its centre; GUI space has y down, so a counter-clockwise turn on the
    // screen is a negative angle here.
    const float a = -item.rotation * math::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const glm::vec2 half[4] = {{-r.width / 2, -r.height / 2}, {r.width / 2, -r.height / 2}, {r.width / 2, r.height / 2},
                               {-r.width / 2, r.height / 2}};
    glm::vec2 corners[4];
    // For a turn of 90 degrees cs is 0 and sn is -1, so in a 100 by 40 box the top right corner
    // (50, -20) goes to (-20, -50), the upper left.
    for (int i = 0; i < 4; ++i) corners[i] = centre + glm::vec2{half[i].x * cs - half[i].y * sn, half[i].x * sn + half[i].y * cs};
    const Rect t = uv({0, 1, 1, -1});
    // Same corner order as above: top left, top right, bottom right, bottom left. The height in t
    // is negative for a texture, so the lower corners get v = 0.
    const glm::vec2 uvs[4] = {{t.x, t.y}, {t.x + t.width, t.y}, {t.x + t.width, t.y + t.height}, {t.x, t.y + t.height}};
    batch_.Quad(corners, uvs, c);
    return;
  }
  float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  switch (item.fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      bool fromRight = item.fillOrigin == 1;
      // The picture is cut, not squeezed. A quarter of a 200-pixel bar filled from the right is 50
      // wide, starts 150 in and shows u from 0.75 to 1.
      Rect part{fromRight ? r.x + r.width - w : r.x, r.y, w, r.height};
      batch_.Quad(part, uv({fromRight ? 1 - amount : 0, 1, amount, -1}), c);
      return;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      bool fromTop = item.fillOrigin == 1;
      Rect part{r.x, fromTop ? r.y : r.y + r.height - h, r.width, h};
      // v starts at the top edge of the part: a quarter from the bottom runs from 0.25 to 0, a
      // quarter from the top from 1 to 0.75.
      batch_.Quad(part, uv({0, fromTop ? 1 : amount, 1, -amount}), c);
      return;
    }
    default:
      DrawRadial(r, amount, item.fillMethod, item.fillOrigin, item.fillClockwise, c, tex != nullptr);
  }
}
// Draws the filled sector as a fan of triangles from a pivot to the rectangle's border. The method
// picks the pivot (centre, middle of a side, or corner) and the full angle, the origin picks which
// one and where the sweep starts.
void UiPainter::DrawRadial(const Rect& r, float amount, FillMethod method, int origin, bool clockwise, const Color& c,
                           bool textured) {
  // Angles in GUI space (y down), so a growing angle turns clockwise on the screen.
  constexpr float kPi = 3.14159265358979323846f;
  const float right = 0, down = kPi / 2, left = kPi, up = -kPi / 2;
  glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  float start = 0, total = 2 * kPi;
  // The origin indexes the four-entry tables below.
  origin = std::clamp(origin, 0, 3);
  if (method == FillMethod::Radial360) {
    const float starts[4] = {down, right, up, left};  // bottom, right, top, left
    start = starts[origin];
  } else if (method == FillMethod::Radial180) {
    total = kPi;
    const glm::vec2 centres[4] = {{centre.x, r.y + r.height}, {r.x, centre.y}, {centre.x, r.y}, {r.x + r.width, centre.y}};
    centre = centres[origin];
    // Clockwise from the edge on the left of the origin as seen from inside.
    const float starts[4] = {left, down, right, up};
    start = starts[origin];
  } else {
    total = kPi / 2;
    const glm::vec2 corners[4] = {{r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}};
    centre = corners[origin];
    const float starts[4] = {up, right, down, left};  // bottom-left, top-left, top-right, bottom-right
    start = starts[origin];
  }
  // A counter-clockwise fill starts at the far end and runs back. For a quarter fill at the bottom
  // left, half full, clockwise covers -90 to -45 degrees and counter-clockwise 0 to -45.
  if (!clockwise) start += total;
  float sweep = total * amount * (clockwise ? 1.0f : -1.0f);

  // The rim between two neighbouring angles is straight when both sit on one side, so the
  // corners inside the sweep are added as angles of their own.
  std::vector<float> angles;
  // Steps of at most 11.25 degrees, so a full circle takes 32.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 16))));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / steps);
  const glm::vec2 cornerPoints[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  for (const glm::vec2& p : cornerPoints) {
    glm::vec2 d = p - centre;
    // In a quarter fill the pivot is itself a corner and has no direction.
    if (glm::length(d) < 1e-3f) continue;
    float a = std::atan2(d.y, d.x);
    // atan2 answers within -180 to 180 degrees, but a sweep can run past that, so whole turns are
    // tried. For a full circle from the bottom, 90 to 450, a square's top right corner at -45
    // counts as 315.
    for (float k = -2; k <= 2; ++k) {
      float ak = a + k * 2 * kPi;
      if (ak > lo && ak < hi) angles.push_back(ak);
    }
  }
  // The corners were added last; without sorting, the fan would join angles that are not
  // neighbours. It also puts counter-clockwise sweeps in rising order.
  std::sort(angles.begin(), angles.end());
  std::uint32_t rgba = Batch2D::Pack(c);
  const Rect solid = batch_.SolidUv();
  auto uv = [&](glm::vec2 p) {
    // Coordinates come from the place in the whole rectangle, so a partial fill uncovers the
    // picture without distorting it. v is turned over because y grows downwards.
    return textured ? glm::vec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height) : glm::vec2(solid.x, solid.y);
  };
  Batch2D::Vertex cv{centre, uv(centre), rgba};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 a = BorderPoint(r, centre, angles[i]), b = BorderPoint(r, centre, angles[i + 1]);
    batch_.Triangle(cv, {a, uv(a), rgba}, {b, uv(b), rgba});
  }
}

void UiPainter::DrawText(const RenderFrame::UiItem& item, const Rect& gui) {
  const Color& c = item.color;
  // Text with a fully clear colour draws no shadow or outline either.
  if (item.text.empty() || c.a <= 0) return;
  const auto* text = dynamic_cast<const Text*>(static_cast<const Object*>(ObjectTable::Resolve(item.element)));
  // The font grows with the scales above the text, as its rectangle does.
  float scale = 1;
  if (const RectTransform* rt = text ? text->GetComponent<RectTransform>() : nullptr) {
    Vec2 size = rt->Size();
    // A rectangle 90 high on the screen for a size of 30 gives scale 3, so font size 14 becomes 42
    // pixels. Without an element or a height the scale stays 1.
    if (size.y > 0) scale = item.rect.height / size.y;
  }
  int pixels = static_cast<int>(std::lround(std::max(1, item.fontSize) * scale));
  // A very small scale can round to 0 pixels, for which there is nothing to draw.
  if (pixels < 1) return;
  const Font* font = item.font.Get();
  bool bold = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic;
  // Bold selects a different atlas, whereas italic is only a slant added by the layout. The atlas
  // is asked for at the final pixel size, so glyphs are not stretched.
  const FontAtlas& atlas = fonts_.AtlasFor(font ? font->name : "", font ? font->file : "", bold, pixels);
  TextLayout::Options o;
  o.anchor = AnchorOf(item.alignment);
  o.lineSpacing = text ? text->lineSpacing : 1.0f;
  o.italic = item.fontStyle == FontStyle::Italic || item.fontStyle == FontStyle::BoldAndItalic;
  // Shadow, outline and letters go in this order because later quads cover earlier ones.
  if (item.shadowColor.a > 0) {
    // GUI space grows downwards: a shadow below has a negative y offset in touch space.
    Rect under{gui.x + item.shadowOffset.x, gui.y - item.shadowOffset.y, gui.width, gui.height};
    TextLayout::Draw(batch_, atlas, item.text, under, item.shadowColor, o);
  }
  if (item.outlineColor.a > 0 && item.outlineWidth > 0) {
    // Eight copies around the letters make the rim.
    const float d = item.outlineWidth, e = d * 0.7071f;
    // The diagonal copies use 0.7071 of the width so that they lie as far out as the straight
    // ones: for d = 2, e is about 1.41 on both axes, again 2 away.
    const glm::vec2 around[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
    for (glm::vec2 v : around)
      TextLayout::Draw(batch_, atlas, item.text, {gui.x + v.x, gui.y + v.y, gui.width, gui.height}, item.outlineColor, o);
  }
  TextLayout::Draw(batch_, atlas, item.text, gui, c, o);
}

}  // namespace rw
