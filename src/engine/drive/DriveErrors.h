#pragma once
// How a drive script line goes wrong: a bad line (the script is wrong: exit 2) or a failed
// expectation (the game is wrong: exit 1).
#include <stdexcept>
#include <string>

namespace rw {

class DriveBadLine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DriveFailure : public std::runtime_error {
 public:
  explicit DriveFailure(const std::string& message) : std::runtime_error(message) {}
  DriveFailure(std::string expected, std::string actual)
      : std::runtime_error("expected " + expected + ", actual " + actual),
        expected(std::move(expected)),
        actual(std::move(actual)) {}
  // Both empty when the failure is a plain message.
  std::string expected;
  std::string actual;
};

}  // namespace rw
