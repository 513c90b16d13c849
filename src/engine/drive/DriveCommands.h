#pragma once
// Commands that engine subsystems add to the drive language (tapobject, trigger, press, key,
// ...). The built-in commands (load, frames, wait, set, store, call, expect, quit, echo) are
// the driver's own and cannot be replaced.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drive/DriveLexer.h"
#include "engine/drive/DrivePath.h"
#include "platform/Value.h"

namespace rw {

class World;
class GameObject;
class Driver;

// What a command handler sees of the running script.
struct DriveContext {
  World& world;
  const std::vector<DriveToken>& tokens;  // tokens[0] is the command name
  const std::string& scriptDir;           // relative files are relative to it
  Driver& driver;

  // Set to report that the game did not do what the line asks (the run exits 1).
  std::string failure;

  std::size_t Count() const { return tokens.size(); }
  // A word or a quoted text as plain text; throws DriveBadLine when i is past the end.
  std::string Text(std::size_t i) const;
  // A value (literal, path, store KEY, ...) starting at tokens[pos]; pos moves past it.
  // Throws DriveBadLine / DriveFailure, which the driver reports like its own commands' errors.
  Value Eval(std::size_t& pos) const;
  DriveNode Resolve(std::string_view path) const;
  // Runs frames through the application's loop; fewer when the application quits.
  void RunFrames(int n) const;
  // The active object of that name, or nullptr with a failure that says why there is none.
  GameObject* ActiveObject(const std::string& name);
};

class DriveCommands {
 public:
  // Returns "" on success, else what is wrong with the line (the run exits 2).
  using Handler = std::function<std::string(DriveContext& ctx)>;
  // A later registration of the same name replaces the earlier one.
  static void Register(std::string name, Handler handler);
  static const Handler* Find(std::string_view name);
};

}  // namespace rw
