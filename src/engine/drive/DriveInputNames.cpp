/*
 * Checks the names a drive script gives for keys, buttons and axes, and throws DriveBadLine for
 * one that is unknown. A key passes as one printable character or as an entry of the fixed table;
 * buttons and axes are compared with what NamedInputs returns at the time of the call. A name that
 * fails goes to one shared error path, which uses edit distance to suggest a near name and then
 * lists the known ones. No state is kept between calls.
 */
#include "engine/drive/DriveInputNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/drive/DriveErrors.h"
#include "engine/input/InputState.h"

namespace rw {

namespace {

// The window's names for the keys that are no single character, as SDL's key names gives
// them, and "Enter", which the input table also reads. Common keys first: the error lists them
// in this order.
constexpr std::string_view kNamedKeys[] = {
    "Space", "Return", "Enter", "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Left GUI", "Right GUI",
    "CapsLock", "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "PrintScreen", "ScrollLock", "Pause",
    "Numlock", "Menu", "Application",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
    "Keypad 8", "Keypad 9", "Keypad .", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter",
    "Keypad =", "Keypad = (AS400)", "Keypad ,", "Keypad 00", "Keypad 000", "Keypad (", "Keypad )",
    "Keypad {", "Keypad }", "Keypad Tab", "Keypad Backspace", "Keypad A", "Keypad B", "Keypad C",
    "Keypad D", "Keypad E", "Keypad F", "Keypad XOR", "Keypad ^", "Keypad %", "Keypad <", "Keypad >",
    "Keypad &", "Keypad &&", "Keypad |", "Keypad ||", "Keypad :", "Keypad #", "Keypad Space", "Keypad @",
    "Keypad !", "Keypad MemStore", "Keypad MemRecall", "Keypad MemClear", "Keypad MemAdd",
    "Keypad MemSubtract", "Keypad MemMultiply", "Keypad MemDivide", "Keypad +/-", "Keypad Clear",
    "Keypad ClearEntry", "Keypad Binary", "Keypad Octal", "Keypad Decimal", "Keypad Hexadecimal",
    "Power", "Execute", "Help", "Select", "Stop", "Again", "Undo", "Cut", "Copy", "Paste", "Find", "Mute",
    "VolumeUp", "VolumeDown", "AltErase", "SysReq", "Cancel", "Clear", "Prior", "Separator", "Out", "Oper",
    "Clear / Again", "CrSel", "ExSel", "ThousandsSeparator", "DecimalSeparator", "CurrencyUnit",
    "CurrencySubUnit", "ModeSwitch", "AudioNext", "AudioPrev", "AudioStop", "AudioPlay", "AudioMute",
    "MediaSelect", "WWW", "Mail", "Calculator", "Computer", "AC Search", "AC Home", "AC Back", "AC Forward",
    "AC Stop", "AC Refresh", "AC Bookmarks", "BrightnessDown", "BrightnessUp", "DisplaySwitch",
    "KBDIllumToggle", "KBDIllumDown", "KBDIllumUp", "Eject", "Sleep", "App1", "App2", "AudioRewind",
    "AudioFastForward", "SoftLeft", "SoftRight", "Call", "EndCall",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for a negative char, so each byte goes through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// A printable key gives its character: one code point, in any keyboard layout.
bool OneCharacter(std::string_view s) {
  if (s.empty()) return false;
  const auto lead = static_cast<unsigned char>(s[0]);
  // isgraph leaves out the blank and control characters, so " " is refused here and the script has
  // to write "Space".
  if (lead < 0x80) return s.size() == 1 && std::isgraph(lead);
  // The lead byte of a UTF-8 sequence tells its length: "é" is C3 A9, so 0xC3 gives 2. A lead of
  // 0x80 to 0xBF is a continuation byte and gives 0, which is refused.
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (n == 0 || s.size() != n) return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

// Levenshtein distance with a single row: after round i, row[j] is the cost of turning the first i
// characters of a into the first j of b. "spcae" to "space" costs 2, as a swap counts as two
// edits.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] must be saved before it is overwritten, because it is the diagonal
      // neighbour of the next column.
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The nearest known name, when it is near enough to be the one meant.
std::string Nearest(const std::string& name, const std::vector<std::string>& known) {
  const std::string lower = Lower(name);
  std::string best;
  // One more than the largest distance accepted, since the test below is strict: 5 letters allow 2
  // edits, 12 letters allow 4. Being strict, it also lets the earlier of two equally near names
  // win.
  std::size_t bestDistance = std::max<std::size_t>(2, lower.size() / 3) + 1;
  for (const std::string& k : known)
    if (std::size_t d = Distance(lower, Lower(k)); d < bestDistance) best = k, bestDistance = d;
  return best;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

[[noreturn]] void Unknown(const char* what, const char* plural, const std::string& name,
                          const std::vector<std::string>& known, const std::string& listed) {
  // An empty name is within 2 edits of "Up", so it would get a senseless suggestion; it is given
  // none.
  const std::string near = name.empty() ? std::string() : Nearest(name, known);
  throw DriveBadLine(std::string("unknown ") + what + " \"" + name + "\"" +
                     (near.empty() ? "" : " (did you mean \"" + near + "\"?)") + "; the " + plural + " are " + listed);
}

// axes picks which of the input table's two name lists is searched, and what and plural only word
// the message.
void RequireNamedInput(const char* what, const char* plural, const std::string& name, bool axes) {
  const std::vector<std::string> known = NamedInputs(axes);
  for (const std::string& k : known)
    if (SameName(k, name)) return;
  Unknown(what, plural, name, known, Join(known) + " (in any case)");
}

}  // namespace

void RequireKeyName(const std::string& name) {
  if (OneCharacter(name)) return;
  std::vector<std::string> known;
  for (std::string_view k : kNamedKeys) {
    if (SameName(k, name)) return;
    // The list for the error is gathered during the search, so it is complete whenever the loop
    // ends without a match.
    known.emplace_back(k);
  }
  Unknown("key", "keys", name, known, "single characters (A, 7, /) and " + Join(known) + " (in any case)");
}

void RequireButtonName(const std::string& name) { RequireNamedInput("button", "buttons", name, false); }

void RequireAxisName(const std::string& name) { RequireNamedInput("axis", "axes", name, true); }

}  // namespace rw
