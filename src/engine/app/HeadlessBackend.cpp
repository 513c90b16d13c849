#include "engine/app/HeadlessBackend.h"

namespace rw {

// The sink goes in first so that store and asset diagnostics of start-up reach the output.
HeadlessBackend::HeadlessBackend(double dt) : dt_(dt) {
  Log::AddSink(&sink_);
  sinkAdded_ = true;
}

HeadlessBackend::~HeadlessBackend() { Close(); }

bool HeadlessBackend::Open(World& world, std::string& error) { return true; }

bool HeadlessBackend::Screenshot(const std::string& png, std::string& error) {
  error = "cannot write " + png + ": this run has no renderer (--screenshot needs the desktop front end)";
  return false;
}

void HeadlessBackend::Close() {
  if (!sinkAdded_) return;
  Log::RemoveSink(&sink_);
  sinkAdded_ = false;
}

}  // namespace rw
