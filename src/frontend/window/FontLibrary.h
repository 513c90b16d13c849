#pragma once
// Faces found through fontconfig and their atlases per pixel size. Every family resolves to a
// DejaVu face: a name with "mono" or "serif" in it picks that DejaVu family, anything else
// DejaVu Sans, so scenes made with other fonts still read the same everywhere.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace rw {

class FontAtlas;
class FontFace;

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Throws std::runtime_error when fontconfig finds no usable face (fonts-dejavu-core missing).
  // Sizes are clamped to 1..256 pixels. Needs a current GL context.
  FontAtlas& Atlas(std::string_view family, bool bold, int pixelSize);
  FontFace& Face(std::string_view family, bool bold);
  // A font asset: its own file when it has one that reads, else the DejaVu face for its name.
  FontAtlas& AtlasFor(std::string_view name, const std::string& file, bool bold, int pixelSize);
  // The file fontconfig picks for a DejaVu family and weight, or "" when there is none.
  static std::string FindFile(std::string_view dejaVuFamily, bool bold);
  // The DejaVu family a requested family name falls back to.
  static std::string_view DejaVuFamilyFor(std::string_view family);

 private:
  std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by file
  std::map<std::tuple<std::string, bool>, FontFace*> chosen_;
  std::map<std::string, FontFace*> ownFiles_;  // nullptr when the file did not read
  std::map<std::tuple<const FontFace*, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace rw
