/*
 * Formats numbers by working on their decimal digits. ToDecimal cuts a value to 7 significant
 * digits for a float or 15 for a double, RoundDigits rounds that string to the wanted fraction,
 * and Layout adds point, commas and sign. Fixed and percent output take this path, while General
 * goes from ToDecimal straight to plain or scientific notation. Compose fills the {index:format}
 * items of a pattern through FormatItem and copies an item it cannot resolve as written. NaN and
 * the infinities become words before any digits are made.
 */
#include "platform/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rw {

namespace {

// A finite number as decimal digits: value = digits × 10^(intLen − digits.size()).
struct Decimal {
  bool negative = false;
  std::string digits;
  // How many digits stand before the point; zero or negative when the value starts after it. At 7
  // digits, 123.45 is "1234500" with 3, and 0.05 is "5000000" with -1.
  int intLen = 0;
};

// Cut to `precision` significant digits, as the runtime does before any formatting.
Decimal ToDecimal(double v, int precision) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  // The exponent is read back from this text because rounding can raise it: 9.9999999 at 7 digits
  // prints as 1.000000e+01. Cutting first also decides later halves: the double 2.675 is stored
  // slightly low, but its 15 digits read 2675 and zeros, so two decimals give 2.68.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  d.intLen = exponent + 1;
  return d;
}

bool AllZero(const std::string& s) {
  for (char c : s)
    if (c != '0') return false;
  return true;
}

// Rounds to `decimals` fraction digits, halves away from zero; returns the whole digits
// string so that value = result × 10^(−decimals).
std::string RoundDigits(const Decimal& d, int decimals) {
  std::string ds = d.digits;
  // The number of leading digits that survive. Below 0 the value is less than a tenth of the last
  // place and cannot round up. At exactly 0 the first digit alone decides, so 0.5 with no decimals
  // becomes "1".
  const int keep = d.intLen + decimals;
  if (keep >= static_cast<int>(ds.size())) {
    ds.append(static_cast<std::size_t>(keep) - ds.size(), '0');
    return ds;
  }
  if (keep < 0) return "0";
  const bool up = ds[static_cast<std::size_t>(keep)] >= '5';
  ds.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = static_cast<int>(ds.size()) - 1;
    for (; i >= 0; --i) {
      if (ds[static_cast<std::size_t>(i)] == '9') {
        ds[static_cast<std::size_t>(i)] = '0';
      } else {
        ++ds[static_cast<std::size_t>(i)];
        break;
      }
    }
    // Either the carry ran through nines only or no digit was kept. 9.99 at one decimal goes from
    // "99" to "00" to "100", which Layout splits into 10.0.
    if (i < 0) ds.insert(ds.begin(), '1');
  }
  if (ds.empty()) return "0";
  return ds;
}

std::string Group(const std::string& intPart) {
  std::string out;
  const int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three: "1234567" gets them
    // before the 2 and the 5.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += intPart[static_cast<std::size_t>(i)];
  }
  return out;
}

std::string Layout(const Decimal& d, int decimals, bool group) {
  if (decimals < 0) decimals = 0;
  std::string ds = RoundDigits(d, decimals);
  // Guarantees a digit before the fraction, which the substr calls below depend on. 0.05 at two
  // decimals arrives as "5", becomes "005" and splits into 0 and 05.
  if (static_cast<int>(ds.size()) < decimals + 1) ds.insert(0, static_cast<std::size_t>(decimals + 1) - ds.size(), '0');
  std::string intPart = ds.substr(0, ds.size() - static_cast<std::size_t>(decimals));
  std::string frac = ds.substr(ds.size() - static_cast<std::size_t>(decimals));
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  // The sign follows the rounded digits, so -0.001 at two decimals gives 0.00 and not -0.00.
  std::string out = (d.negative && !AllZero(ds)) ? "-" : "";
  out += group ? Group(intPart) : intPart;
  if (decimals > 0) out += "." + frac;
  return out;
}

bool NonFinite(double v, std::string& out) {
  if (std::isnan(v)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out = v < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

std::string FixedAt(double v, int precision, int decimals, bool group) {
  std::string special;
  if (NonFinite(v, special)) return special;
  return Layout(ToDecimal(v, precision), decimals, group);
}

std::string PercentAt(double v, int precision, int decimals) {
  std::string special;
  if (NonFinite(v, special)) return special;
  Decimal d = ToDecimal(v, precision);
  d.intLen += 2;  // times 100, exactly, on the decimal digits
  return Layout(d, decimals, true) + "%";
}

std::string General(double v, int precision) {
  std::string special;
  if (NonFinite(v, special)) return special;
  if (v == 0) return "0";
  Decimal d = ToDecimal(v, precision);
  std::string ds = d.digits;
  while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
  const int exponent = d.intLen - 1;
  std::string out = d.negative ? "-" : "";
  // Plain notation covers exponents from -4 to precision - 1. For floats, 0.0001 stays as it is
  // and 0.00001 becomes 1E-05; 1234567 stays whole and 12345678 becomes 1.234568E+07.
  if (exponent > -5 && exponent < precision) {
    if (d.intLen <= 0) {
      out += "0." + std::string(static_cast<std::size_t>(-d.intLen), '0') + ds;
    } else if (d.intLen >= static_cast<int>(ds.size())) {
      out += ds + std::string(static_cast<std::size_t>(d.intLen) - ds.size(), '0');
    } else {
      out += ds.substr(0, static_cast<std::size_t>(d.intLen)) + "." + ds.substr(static_cast<std::size_t>(d.intLen));
    }
    return out;
  }
  out += ds.substr(0, 1);
  if (ds.size() > 1) out += "." + ds.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + e;
}

// Digits after the point and how many of them must stay ("0.0#" is 2 and 1).
bool CustomPattern(std::string_view itemFormat, int& decimals, int& required) {
  decimals = 0;
  required = 0;
  std::size_t dot = itemFormat.find('.');
  for (std::size_t i = 0; i < itemFormat.size(); ++i) {
    char c = itemFormat[i];
    if (c != '0' && c != '#' && c != '.' && c != ',') return false;
    if (dot != std::string_view::npos && i > dot) {
      // A 0 also makes the # places before it required, since required takes the whole count so
      // far: "0.#0" must keep both digits.
      if (c == '0') required = ++decimals;
      else if (c == '#') ++decimals;
    }
  }
  return !itemFormat.empty() && itemFormat.find('0') != std::string_view::npos;
}

// Seven digits hide the tail a float shows once widened: 0.1f is about 0.10000000149 as a double,
// yet prints as 0.1. Strings and bools return false, so they only work in items without a format.
bool AsDouble(const Format::Arg& a, double& out, int& precision) {
  if (auto* i = std::get_if<std::int64_t>(&a)) {
    out = static_cast<double>(*i);
    precision = 15;
    return true;
  }
  if (auto* f = std::get_if<float>(&a)) {
    out = *f;
    precision = 7;
    return true;
  }
  if (auto* d = std::get_if<double>(&a)) {
    out = *d;
    precision = 15;
    return true;
  }
  return false;
}

std::string GeneralOf(const Format::Arg& a) {
  if (auto* i = std::get_if<std::int64_t>(&a)) return Format::Int(*i);
  if (auto* f = std::get_if<float>(&a)) return Format::Float(*f);
  if (auto* d = std::get_if<double>(&a)) return Format::Double(*d);
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return Format::Bool(std::get<bool>(a));
}

bool FormatItem(const Format::Arg& a, std::string_view itemFormat, std::string& out) {
  if (itemFormat.empty()) {
    out = GeneralOf(a);
    return true;
  }
  double v = 0;
  int precision = 15;
  if (!AsDouble(a, v, precision)) return false;
  // Clearing bit 0x20 folds lower case to upper, so "f1" works like "F1". Below, n stays -1 when
  // no digits follow the letter, which tells "F" (two decimals) from "F0".
  const char letter = static_cast<char>(itemFormat[0] & ~0x20);
  int n = -1;
  if (itemFormat.size() > 1 && (letter == 'P' || letter == 'F' || letter == 'N' || letter == 'D')) {
    n = 0;
    for (char c : itemFormat.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
  }
  switch (letter) {
    case 'P': out = PercentAt(v, precision, n < 0 ? 2 : n); return true;
    case 'F': out = FixedAt(v, precision, n < 0 ? 2 : n, false); return true;
    case 'N': out = FixedAt(v, precision, n < 0 ? 2 : n, true); return true;
    case 'D': {
      if (!std::holds_alternative<std::int64_t>(a)) return false;
      std::int64_t i = std::get<std::int64_t>(a);
      // Adding 1 before negating keeps the smallest int64 from overflowing. The padding counts
      // digits without the sign, so D5 turns -42 into -00042.
      std::string digits = std::to_string(i < 0 ? -(i + 1) + 1ULL : static_cast<unsigned long long>(i));
      if (n > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(n) - digits.size(), '0');
      out = (i < 0 ? "-" : "") + digits;
      return true;
    }
    default: break;
  }
  int decimals = 0, required = 0;
  if (!CustomPattern(itemFormat, decimals, required)) return false;
  out = FixedAt(v, precision, decimals, itemFormat.find(',') != std::string_view::npos);
  if (decimals > required) {
    std::size_t dot = out.find('.');
    // With "0.0#", 1.50 is trimmed to 1.5 but 2.00 only to 2.0. NaN and Infinity contain no point,
    // but they do not end in 0 either, so the trimming leaves them whole.
    std::size_t minLen = dot + 1 + static_cast<std::size_t>(required);
    while (out.size() > minLen && out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return true;
}

}  // namespace

std::string Format::Int(std::int64_t v) { return std::to_string(v); }

std::string Format::Fixed(float v, int decimals) { return FixedAt(v, 7, decimals, false); }
std::string Format::Fixed(double v, int decimals) { return FixedAt(v, 15, decimals, false); }

std::string Format::Percent(float v, int decimals) { return PercentAt(v, 7, decimals); }
std::string Format::Percent(double v, int decimals) { return PercentAt(v, 15, decimals); }

std::string Format::Float(float v) { return General(v, 7); }
std::string Format::Double(double v) { return General(v, 15); }

std::string Format::Bool(bool v) { return v ? "True" : "False"; }

std::string Format::Compose(std::string_view pattern, std::initializer_list<Arg> args) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Doubled braces are tested first, so "{{" yields one brace instead of opening an item. A
    // single closing brace outside an item is copied as plain text.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    std::size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      out += pattern.substr(i);
      break;
    }
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    std::string_view indexText = item.substr(0, item.find(':'));
    // "{0:F1}" splits into index "0" and format "F1", so an argument of 2.25 gives 2.3. Without a
    // colon the format is empty and the general form is used.
    std::string_view itemFormat = item.find(':') == std::string_view::npos ? std::string_view() : item.substr(item.find(':') + 1);
    std::size_t index = 0;
    bool ok = !indexText.empty();
    for (char d : indexText) {
      if (d < '0' || d > '9') ok = false;
      else index = index * 10 + static_cast<std::size_t>(d - '0');
    }
    std::string text;
    if (ok && index < args.size() && FormatItem(*(args.begin() + index), itemFormat, text))
      out += text;
    else
      out += pattern.substr(i, close - i + 1);
    i = close;
  }
  return out;
}

}  // namespace rw
