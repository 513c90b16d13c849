/*
 * Makes textures, sprites, fonts, materials and skins when the asset library asks for a name.
 * Install hands the library a maker for each kind and, for textures, sprites and fonts, a check
 * whose empty answer means nothing is missing. Materials come from a table read from
 * materials.json on first use and again when the assets folder changes; the textures they name are
 * looked up through the library in turn. Problems with the file or its fields collect in the same
 * table, which MaterialErrors reads and Reset clears.
 */
#include "engine/render/RenderAssets.h"

#include <cctype>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/io/AssetFiles.h"
#include "platform/Asset.h"
#include "platform/Gui.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace rw {

namespace {

using json = nlohmann::json;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values other than EOF, and a plain char can be negative,
  // hence the unsigned cast.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The size a PNG file declares in its header, or nothing when it is not a PNG.
bool PngSize(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (h[i] != sig[i]) return false;
  // Width starts at byte 16 and height at byte 20, most significant byte first: 0, 0, 1, 0 makes
  // 256.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  width = be(16);
  height = be(20);
  return width > 0 && height > 0;
}

std::unique_ptr<Asset> MakeTexture(std::string_view name) {
  auto t = std::make_unique<Texture>();
  // A file wins over the engine's own textures, so a textures/red.png replaces the plain red.
  if (std::string file = AssetFiles::Find("textures", name, ".png"); !file.empty()) {
    t->source = Texture::Source::File;
    t->file = file;
    if (!PngSize(file, t->width, t->height)) Log::Diagnostic("texture file " + file + " is not a PNG image");
    return t;
  }
  if (name == "checker") {
    t->source = Texture::Source::Checker;
    t->color = {1, 1, 1, 1};
    t->color2 = {0.5f, 0.5f, 0.5f, 1};
    return t;
  }
  if (auto c = RenderAssets::NamedColor(name)) {
    t->source = Texture::Source::Solid;
    t->color = *c;
    t->width = t->height = 4;
    return t;
  }
  // An unknown name still yields a texture object; MissingTexture is what puts the problem into
  // words.
  t->source = Texture::Source::Placeholder;
  t->color = {1, 0, 1, 1};
  t->color2 = {0.1f, 0.1f, 0.1f, 1};
  return t;
}

// The textures the engine draws by itself: a checker and plain colours.
bool OwnTexture(std::string_view name) { return name == "checker" || RenderAssets::NamedColor(name).has_value(); }

std::string MissingTexture(std::string_view name) {
  // Has to accept the same sources as MakeTexture, or a texture that can be made would be reported
  // missing.
  if (OwnTexture(name) || !AssetFiles::Find("textures", name, ".png").empty()) return "";
  return "there is no textures/" + std::string(name) +
         ".png in the assets folder, and it is none of the engine's own (checker, a colour name, #rrggbb)";
}

std::unique_ptr<Asset> MakeSprite(std::string_view name) {
  auto s = std::make_unique<Sprite>();
  s->texture = AssetLibrary::Find<Texture>(name);
  return s;
}

std::unique_ptr<Asset> MakeFont(std::string_view name) {
  auto f = std::make_unique<Font>();
  f->file = AssetFiles::Find("fonts", name, ".ttf");
  return f;
}

// The faces the front end draws with through fontconfig.
constexpr std::string_view kOwnFonts[] = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};

std::string MissingFont(std::string_view name) {
  for (std::string_view own : kOwnFonts)
    if (name == own) return "";
  if (!AssetFiles::Find("fonts", name, ".ttf").empty()) return "";
  return "there is no fonts/" + std::string(name) +
         ".ttf in the assets folder, and it is none of the engine's own (DejaVu Sans, DejaVu Sans Mono, DejaVu Serif)";
}

// The name is ignored: a new skin starts with the default skin's values.
std::unique_ptr<Asset> MakeSkin(std::string_view) {
  auto s = std::make_unique<GuiSkin>();
  const GuiSkin& d = Gui::DefaultSkin();
  s->font = d.font;
  s->fontSize = d.fontSize;
  s->box = d.box;
  s->button = d.button;
  s->label = d.label;
  return s;
}

struct MaterialTable {
  bool read = false;
  std::string dir;
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, json, std::less<>> entries;
  std::vector<std::string> errors;
};
MaterialTable& Table() {
  static MaterialTable t;
  return t;
}

void ReadMaterials() {
  MaterialTable& t = Table();
  // The folder is compared as well, so entries from an earlier assets folder are not served after
  // a switch.
  if (t.read && t.dir == AssetFiles::Dir()) return;
  t = MaterialTable{};
  // Set before the file is opened, so an absent or broken file is not read again at each lookup.
  t.read = true;
  t.dir = AssetFiles::Dir();
  std::string file = AssetFiles::Find("", "materials", ".json");
  if (file.empty()) return;
  std::ifstream in(file);
  // The false turns exceptions off; bad JSON comes back as a discarded value instead.
  json root = json::parse(in, nullptr, false);
  if (root.is_discarded()) {
    t.errors.push_back(file + ": not valid JSON");
    return;
  }
  if (!root.is_object() || !root.contains("materials") || !root["materials"].is_object()) {
    t.errors.push_back(file + ": expected { \"materials\": { NAME: { ... } } }");
    return;
  }
  for (auto& [name, m] : root["materials"].items()) {
    if (!m.is_object()) {
      // One bad entry is dropped and the rest still load.
      t.errors.push_back(file + ": material \"" + name + "\": expected an object");
      continue;
    }
    t.entries[name] = m;
  }
  for (const std::string& e : t.errors) Log::Diagnostic(e);
}

bool ReadColor(const json& v, Color& out) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
  // Alpha starts at 1, so [0.5, 0, 0] gives (0.5, 0, 0, 1); out is written only after every number
  // has passed.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    c[i] = v[i].get<float>();
    if (c[i] < 0 || c[i] > 1) return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::unique_ptr<Asset> MakeMaterial(std::string_view name) {
  auto m = std::make_unique<Material>();
  ReadMaterials();
  MaterialTable& t = Table();
  auto it = t.entries.find(name);
  if (it == t.entries.end()) {
    // Not in the file: a colour name such as red gives a plain material of that colour, other
    // names the default material.
    if (auto c = RenderAssets::NamedColor(name)) m->color = *c;
    return m;
  }
  const std::string where = AssetFiles::Dir() + "/materials.json: material \"" + std::string(name) + "\": ";
  // A bad field is reported and left at its default while the other fields still apply.
  auto problem = [&](const std::string& what) {
    t.errors.push_back(where + what);
    Log::Diagnostic(where + what);
  };
  for (auto& [key, v] : it->second.items()) {
    if (key == "color" || key == "emission") {
      Color c;
      if (!ReadColor(v, c))
        problem(key + ": expected [r, g, b] or [r, g, b, a] from 0 to 1");
      else
        (key == "color" ? m->color : m->emissionColor) = c;
    } else if (key == "mainTexture") {
      if (!v.is_string())
        problem("mainTexture: expected a texture name");
      else
        m->mainTexture = AssetLibrary::Find<Texture>(v.get<std::string>());
    } else if (key == "shader") {
      if (!v.is_string())
        problem("shader: expected a text");
      else
        m->shader = v.get<std::string>();
    } else if (key == "textures") {
      if (!v.is_object()) {
        problem("textures: expected { SLOT: TEXTURE }");
        continue;
      }
      for (auto& [slot, tex] : v.items()) {
        if (!tex.is_string())
          problem("textures." + slot + ": expected a texture name");
        else
          m->SetTexture(slot, AssetLibrary::Find<Texture>(tex.get<std::string>()));
      }
    } else {
      problem("unknown field \"" + key + "\" (color, mainTexture, textures, emission, shader)");
    }
  }
  return m;
}

}  // namespace

std::optional<Color> RenderAssets::NamedColor(std::string_view name) {
  static const std::map<std::string, Color, std::less<>> names = {
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"red", {1, 0, 0, 1}},         {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},       {"clear", {0, 0, 0, 0}},
  };
  if (auto it = names.find(name); it != names.end()) return it->second;
  if (name.size() != 7 && name.size() != 9) return std::nullopt;
  if (name[0] != '#') return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  // i steps over pairs of digits: in #ff8000, i 0 reads ff = 1, i 2 reads 80 = 128 / 255, about
  // 0.5, and i 4 reads 00 = 0; alpha stays 1 without a fourth pair.
  for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
    int hi = Hex(name[i + 1]), lo = Hex(name[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

void RenderAssets::Install() {
  AssetLibrary::SetLenient(Texture::kAssetKind, &MakeTexture, &MissingTexture);
  AssetLibrary::SetLenient(Sprite::kAssetKind, &MakeSprite, &MissingTexture);  // a sprite is its texture
  AssetLibrary::SetLenient(Font::kAssetKind, &MakeFont, &MissingFont);
  // Materials and skins get no check: their makers return a default for names they don't know.
  AssetLibrary::SetLenient(Material::kAssetKind, &MakeMaterial);
  AssetLibrary::SetLenient(GuiSkin::kAssetKind, &MakeSkin);
}

const std::vector<std::string>& RenderAssets::MaterialErrors() {
  // Reads the file first, so its errors show even before a material is asked for; errors in single
  // fields join once MakeMaterial has run for that material.
  ReadMaterials();
  return Table().errors;
}

void RenderAssets::Reset() { Table() = MaterialTable{}; }

}  // namespace rw
