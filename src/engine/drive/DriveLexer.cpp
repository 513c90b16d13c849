/*
 * Cuts a script line into tokens in one pass from left to right, deciding the kind by the token's
 * first character: '(' starts a vector, '"' a text, and the rest are words. A quoted start can
 * still turn out to be a word when more characters follow the closing quote. Both functions report
 * errors through a message and a false result, and keep no state.
 */
#include "engine/drive/DriveLexer.h"

#include <cctype>
#include <charconv>

namespace rw {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string At(std::size_t pos) { return "column " + std::to_string(pos + 1) + ": "; }

}  // namespace

// The characters are appended to out, which is not cleared first. A backslash at the very end
// counts as an unclosed text.
bool DriveLexer::ReadQuoted(std::string_view text, std::size_t& pos, std::string& out, std::string& error) {
  std::size_t start = pos;
  ++pos;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= text.size()) break;
      char e = text[pos + 1];
      if (e != '"' && e != '\\') {
        error = At(pos) + "unknown escape \\" + std::string(1, e) + " (only \\\" and \\\\)";
        return false;
      }
      out += e;
      pos += 2;
      continue;
    }
    out += c;
    ++pos;
  }
  error = At(start) + "text not closed";
  return false;
}

bool DriveLexer::Lex(std::string_view line, std::vector<DriveToken>& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  // A '#' ends a token even with no blank before it, so a#b gives the word a and a comment.
  auto endsToken = [&](std::size_t p) { return p >= n || IsSpace(line[p]) || line[p] == '#'; };
  while (i < n) {
    char c = line[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') break;
    DriveToken t;
    t.column = static_cast<int>(i) + 1;
    if (c == '(') {
      std::size_t close = line.find(')', i);
      if (close == std::string_view::npos) {
        error = At(i) + "vector not closed";
        return false;
      }
      std::string_view inner = line.substr(i + 1, close - i - 1);
      t.kind = DriveToken::Kind::Vector;
      std::size_t from = 0;
      while (true) {
        std::size_t comma = inner.find(',', from);
        // For "(1, 2.5)" the parts are "1" and " 2.5"; the blank must go because from_chars does
        // not skip it.
        std::string part = Trim(inner.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        double v = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // Requiring ptr at the end refuses "1x", and the empty test refuses "(1,,2)" and "(1,2,)".
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) {
          error = At(i) + "vector element \"" + part + "\" is not a number";
          return false;
        }
        // Tested before storing, so a fifth number is never written to the tuple.
        if (t.vector.n == 4) {
          error = At(i) + "a vector has 2 to 4 numbers";
          return false;
        }
        t.vector.v[t.vector.n++] = v;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
      }
      if (t.vector.n < 2) {
        error = At(i) + "a vector has 2 to 4 numbers";
        return false;
      }
      t.text = std::string(line.substr(i, close - i + 1));
      i = close + 1;
      t.endColumn = static_cast<int>(i) + 1;
      if (!endsToken(i)) {
        error = At(i) + "space expected after a vector";
        return false;
      }
      out.push_back(std::move(t));
      continue;
    }
    if (c == '"') {
      // Reads ahead on a copy of the position: for "a"b the closing quote does not end the token,
      // and the word below must start again from i.
      std::size_t p = i;
      std::string s;
      if (!ReadQuoted(line, p, s, error)) return false;
      if (endsToken(p)) {
        t.kind = DriveToken::Kind::Text;
        t.text = std::move(s);
        t.endColumn = static_cast<int>(p) + 1;
        out.push_back(std::move(t));
        i = p;
        continue;
      }
    }
    // A word; quoted parts inside it keep their quotes for the path parser.
    std::size_t start = i;
    while (!endsToken(i)) {
      if (line[i] == '"') {
        // ReadQuoted is used here just to move i past blanks and '#' inside the quotes; the word
        // keeps its raw characters.
        std::string ignored;
        if (!ReadQuoted(line, i, ignored, error)) return false;
      } else {
        ++i;
      }
    }
    t.kind = DriveToken::Kind::Word;
    t.text = std::string(line.substr(start, i - start));
    t.endColumn = static_cast<int>(i) + 1;
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace rw
