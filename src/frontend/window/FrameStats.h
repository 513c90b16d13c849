#pragma once
// What the last frame cost, shown on the stats key.
namespace rw {

struct FrameStats {
  double frameMs = 0;      // smoothed wall time between presents
  double renderCpuMs = 0;  // CPU time spent building and submitting draws
  int drawCalls = 0;
  int triangles = 0;  // of the scene's meshes
  int objectsDrawn = 0;   // renderers that passed culling
  int objectsCulled = 0;
  int uiElements = 0;
  int guiRecords = 0;

  void BeginFrame() {
    drawCalls = triangles = objectsDrawn = objectsCulled = uiElements = guiRecords = 0;
  }
};

}  // namespace rw
