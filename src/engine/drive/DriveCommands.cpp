/*
 * Holds the process-wide table of added drive commands and the helpers their handlers use on the
 * running script. A handler reads arguments with Text or Eval, finds objects with ActiveObject or
 * Resolve, and can advance the game with RunFrames. A missing object is reported through failure,
 * a bad argument by throwing DriveBadLine.
 */
#include "engine/drive/DriveCommands.h"

#include <map>

#include "engine/core/World.h"
#include "engine/drive/DriveErrors.h"
#include "engine/drive/Driver.h"

namespace rw {
namespace {

// Built on first use, so registering during static initialization works; std::less<> lets Find
// search by string_view without building a string.
std::map<std::string, DriveCommands::Handler, std::less<>>& Table() {
  static std::map<std::string, DriveCommands::Handler, std::less<>> table;
  return table;
}

}  // namespace

void DriveCommands::Register(std::string name, Handler handler) { Table()[std::move(name)] = std::move(handler); }

const DriveCommands::Handler* DriveCommands::Find(std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

GameObject* DriveContext::ActiveObject(const std::string& name) {
  if (GameObject* go = world.FindByName(name)) return go;
  // Reached only when FindByName found nothing; this pass just picks the message.
  for (auto& go : world.Objects())
    if (go->Name() == name && !go->IsDestroying()) {
      failure = "the object \"" + name + "\" is hidden";
      return nullptr;
    }
  failure = "no object named \"" + name + "\"";
  return nullptr;
}

std::string DriveContext::Text(std::size_t i) const {
  if (i >= tokens.size()) throw DriveBadLine(tokens[0].text + ": argument " + std::to_string(i) + " missing");
  if (tokens[i].kind == DriveToken::Kind::Vector) throw DriveBadLine("a name expected, not the vector " + tokens[i].text);
  return tokens[i].text;
}

Value DriveContext::Eval(std::size_t& pos) const { return driver.Eval(tokens, pos).value; }

DriveNode DriveContext::Resolve(std::string_view path) const { return DrivePath::Resolve(world, path); }

void DriveContext::RunFrames(int n) const { driver.RunFrames(n); }

}  // namespace rw
