#pragma once
// A behaviour: a component with an enabled flag that the engine calls at its moments. A
// disabled behaviour, or one on an inactive object, gets no frame step and no GUI pass.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Value.h"

namespace rw {

class Behaviour : public Component {
 public:
  bool Enabled() const override { return enabled_; }
  // Runs the enable or disable hook when that changes whether the behaviour is live.
  void SetEnabled(bool enabled);

  // The moments. Defaults do nothing; the engine dispatches only overridden frame hooks.
  virtual void OnStart() {}
  // Once per fixed sub-step of scaled time, before physics steps (none while the time scale
  // is 0, several in a long frame). Time::Delta() reads the fixed step in here, so movement
  // written against it is the same at any frame rate.
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateStep() {}
  virtual void OnGui() {}
  virtual void OnTriggerEntry(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollision(const Collision& collision) {}
  virtual void OnTapRelease() {}
  virtual void OnQuit() {}

  // Delayed call of one of this behaviour's registered operations after seconds of scaled
  // time (due at the earliest next frame). An unknown operation is a diagnostic, not a call.
  // Survives disabling and deactivation; dropped when the behaviour is destroyed.
  void CallLater(std::string_view op, double seconds);
  void CallLater(std::string_view op, double seconds, Value arg);
  void CancelCalls();
  void CancelCalls(std::string_view op);
  bool IsCallPending(std::string_view op) const;
  bool IsCallPending() const;

  // Starts a routine now; it runs to its first wait. Ends when the object is deactivated or
  // destroyed. Returns an id for StopRoutine (0 when the routine ended at once).
  int StartRoutine(Routine routine);
  void StopRoutine(int id);
  void StopAllRoutines();

 private:
  friend class World;
  bool enabled_ = true;
  bool started_ = false;
  bool runnable_ = false;  // live, started and not being destroyed: the one flag dispatch reads
  std::uint16_t hookMask_ = 0;
};

}  // namespace rw
