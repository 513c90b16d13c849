#pragma once
// The names a drive script may give to key, button and axis lines. A misspelt name would
// otherwise feed an input nothing reads and the script would go on as if it had pressed it.
#include <string>

namespace rw {

// Each throws DriveBadLine naming the unknown name, the nearest known one and the known names.
// Keys are the window's key names (a single character, or a named key such as "Space" or
// "Left Shift"); buttons and axes are the input table's. None is case-sensitive.
void RequireKeyName(const std::string& name);
void RequireButtonName(const std::string& name);
void RequireAxisName(const std::string& name);

}  // namespace rw
