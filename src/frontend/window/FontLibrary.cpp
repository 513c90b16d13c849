/*
 * Turns a font name, weight and pixel size into a glyph atlas, loading each file and rasterising
 * each size on first use. Atlas gets its face from Face, which asks FindFile for a path; AtlasFor
 * tries an asset's own file first and falls back to Atlas. Both routes share faces_ and atlases_,
 * which own the objects, while chosen_ and ownFiles_ only point into faces_ and remember how
 * earlier requests were resolved.
 */
#include "frontend/window/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "frontend/window/FontAtlas.h"
#include "frontend/window/FontFace.h"
#include "platform/Log.h"

namespace rw {

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

std::string_view FontLibrary::DejaVuFamilyFor(std::string_view family) {
  std::string lower(family);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Mono is tested first, so "DejaVu Sans Mono" stays mono; "MS Sans Serif" contains both other
  // words and falls through to Sans.
  if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos) return "DejaVu Sans Mono";
  if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos) return "DejaVu Serif";
  return "DejaVu Sans";
}

std::string FontLibrary::FindFile(std::string_view dejaVuFamily, bool bold) {
  if (!FcInit()) return "";
  std::string family(dejaVuFamily);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    // fontconfig always answers something; only a DejaVu TrueType file is what we asked for.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
      // Both strings belong to match, so they are copied before the pattern is destroyed.
      std::string f = reinterpret_cast<const char*>(file);
      std::string fam = reinterpret_cast<const char*>(matchedFamily);
      if (fam.rfind("DejaVu", 0) == 0 && f.size() > 4 && f.substr(f.size() - 4) == ".ttf") path = f;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

FontFace& FontLibrary::Face(std::string_view family, bool bold) {
  std::string dejaVu(DejaVuFamilyFor(family));
  auto key = std::make_tuple(dejaVu, bold);
  if (auto it = chosen_.find(key); it != chosen_.end()) return *it->second;
  std::string file = FindFile(dejaVu, bold);
  // The family gives way before the weight: a missing bold serif tries bold Sans, then regular
  // Sans.
  if (file.empty()) file = FindFile("DejaVu Sans", bold);
  if (file.empty()) file = FindFile("DejaVu Sans", false);
  if (file.empty()) throw std::runtime_error("no DejaVu font found through fontconfig (install fonts-dejavu-core)");
  auto& slot = faces_[file];
  if (!slot) slot = std::make_unique<FontFace>(file);
  // Keyed by the request, not the file, so a fallback found once needs no further fontconfig
  // queries.
  chosen_[key] = slot.get();
  return *slot;
}

FontAtlas& FontLibrary::Atlas(std::string_view family, bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  FontFace& face = Face(family, bold);
  // The clamped size is the key, so requests for 300 and 256 pixels share one atlas.
  auto key = std::make_tuple(static_cast<const FontFace*>(&face), pixelSize);
  auto& slot = atlases_[key];
  if (!slot) slot = std::make_unique<FontAtlas>(face, pixelSize);
  return *slot;
}

}  // namespace rw

namespace rw {

FontAtlas& FontLibrary::AtlasFor(std::string_view name, const std::string& file, bool bold, int pixelSize) {
  if (file.empty()) return Atlas(name, bold, pixelSize);
  auto it = ownFiles_.find(file);
  if (it == ownFiles_.end()) {
    FontFace* face = nullptr;
    try {
      auto& slot = faces_[file];
      if (!slot) slot = std::make_unique<FontFace>(file);
      face = slot.get();
    } catch (const std::exception& e) {
      // The failed load left an empty slot in faces_, which is removed here.
      faces_.erase(file);
      Log::Diagnostic(std::string(e.what()) + "; font " + std::string(name) + " is drawn with DejaVu");
    }
    // A null face is stored too, so a bad file is tried and logged once, not on each request.
    it = ownFiles_.emplace(file, face).first;
  }
  if (!it->second) return Atlas(name, bold, pixelSize);
  pixelSize = std::clamp(pixelSize, 1, 256);
  auto& slot = atlases_[std::make_tuple(static_cast<const FontFace*>(it->second), pixelSize)];
  if (!slot) slot = std::make_unique<FontAtlas>(*it->second, pixelSize);
  return *slot;
}

}  // namespace rw
