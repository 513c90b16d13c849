/*
 * Keeps a process-wide table of getters and setters, keyed by type name and member name.
 */
#include "engine/drive/DriveMembers.h"

#include <map>
#include <utility>

namespace rw {
namespace {

std::map<std::pair<std::string, std::string>, DriveMembers::Member, std::less<>>& Table() {
  static std::map<std::pair<std::string, std::string>, DriveMembers::Member, std::less<>> table;
  return table;
}

}  // namespace

void DriveMembers::Register(std::string typeName, std::string member, Getter get, Setter set) {
  Table()[{std::move(typeName), std::move(member)}] = Member{std::move(get), std::move(set)};
}

// Matches the exact pair, without trying base types. The pointer stays good as the table grows,
// since map nodes do not move.
const DriveMembers::Member* DriveMembers::Find(std::string_view typeName, std::string_view member) {
  auto& t = Table();
  auto it = t.find(std::make_pair(std::string(typeName), std::string(member)));
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace rw
