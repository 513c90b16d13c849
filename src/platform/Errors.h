#pragma once
// The engine's errors. The engine catches them at every call it makes into a behaviour,
// writes a diagnostic and goes on: they end one operation, never the frame.
#include <stdexcept>
#include <string>

namespace rw {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Use of a reference that is unassigned or whose object was destroyed.
class MissingReferenceError : public EngineError {
 public:
  using EngineError::EngineError;
};

// A list indexed outside its bounds.
class IndexOutOfRangeError : public EngineError {
 public:
  using EngineError::EngineError;
};

// The settings store refused a write.
class StoreError : public EngineError {
 public:
  using EngineError::EngineError;
};

}  // namespace rw
