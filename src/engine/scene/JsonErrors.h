#pragma once
// Readable JSON parse errors for the files the engine reads (scenes, templates, build order).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rw {

// "bad JSON at line 3, column 7: syntax error while parsing value - unexpected ','". The
// position comes from the error's byte offset into text, so it matches the editor's view.
std::string DescribeParseError(std::string_view text, const nlohmann::json::exception& e);

// A short form of a JSON value for messages (long values are cut).
std::string ShowJson(const nlohmann::json& v);

}  // namespace rw
