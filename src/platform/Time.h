#pragma once
// Frame time. Scaled time is unscaled time times the time scale; 0 stops every scaled timer.
namespace rw {

class Time {
 public:
  // This frame's steps in seconds.
  static float Delta();
  static float UnscaledDelta();
  // Seconds of scaled time per fixed sub-step (the delta OnFixedStep sees).
  static float FixedDelta();
  // How far scaled time is past the last fixed sub-step, as a fraction of one (0 to 1).
  static float FixedFraction();
  static float Scale();
  // Takes effect for the next frame's step; delayed calls and scaled waits follow it.
  static void SetScale(float scale);
  // Seconds since start: scaled, and real (unscaled).
  static double Now();
  static double RealNow();
  // Scaled seconds since the active scene loaded.
  static double SinceSceneLoad();
  static long long FrameCount();
  // The window aims at this rate; -1 means as fast as the display allows. Headless ignores it.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // The longest unscaled step a frame may take (real time in a window is capped by it).
  static float MaxStep();
};

}  // namespace rw
