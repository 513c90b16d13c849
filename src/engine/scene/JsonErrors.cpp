/*
 * Turns nlohmann's exceptions and JSON values into short texts for error messages, working out
 * line and column from the byte offset.
 */
#include "engine/scene/JsonErrors.h"

#include <algorithm>

namespace rw {

std::string DescribeParseError(std::string_view text, const nlohmann::json::exception& e) {
  std::string what = e.what();
  // nlohmann prefixes "[json.exception.parse_error.101] parse error at line L, column C: ".
  std::string reason = what;
  // The bracketed prefix spells it "parse_error", so this finds the words after it; without them
  // the whole text is kept.
  if (auto at = what.find("parse error"); at != std::string::npos) {
    if (auto colon = what.find(": ", at); colon != std::string::npos) reason = what.substr(colon + 2);
  }
  const auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e);
  if (!pe) return "bad JSON: " + reason;
  // byte is the 1-based offset of the last character read.
  std::size_t index = pe->byte > 0 ? pe->byte - 1 : 0;
  index = std::min(index, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  std::size_t column = index - lineStart + 1;
  return "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

std::string ShowJson(const nlohmann::json& v) {
  constexpr std::size_t kMax = 40;
  // The replace handler keeps dump from throwing on invalid UTF-8.
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > kMax) s = s.substr(0, kMax) + "...";
  return s;
}

}  // namespace rw
