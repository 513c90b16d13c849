#pragma once
// The flight fixture scene in a world with physics, input and a throwaway store: the mission
// objects of a gameplay scene, a player's aircraft with four launchers and two cockpit
// cameras, three enemy aircraft ahead of it and the flight display.
#include <gtest/gtest.h>

#include <string>

#include "combat/GameManager.h"
#include "combat/GameUI.h"
#include "engine/io/EngineIo.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneLoader.h"
#include "mission/GameDialogs.h"
#include "mission/GameManager1.h"
#include "mission/ObjectiveHandler.h"
#include "platform/Flight.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "progress/GlobalScripts.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw::test {

class FlightTest : public ::testing::Test {
 protected:
  FlightTest() {
    GlobalScripts::Reset();
    std::vector<LoadError> errors;  // other tests may have put their own shared templates in
    SceneLoader::LoadSharedTemplates(std::string(ROTWATCH_ASSETS_DIR) + "/templates", errors);
  }
  ~FlightTest() override { GlobalScripts::Reset(); }

  void Load() {
    ASSERT_TRUE(tw.world.LoadNow(std::string(ROTWATCH_TEST_DIR) + "/fixtures/flight/Flight.json"));
  }
  // Through the briefing into play, with the objective list begun.
  void Play() {
    Load();
    Frames(40);
    GameManager1::instance->StartGame();
    Frames(1);
    ObjectiveHandler::instance->InitObjeiveMech();
    Frames(1);
  }
  void Frames(int n) { tw.Frames(n); }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  GameObject& Named(std::string_view name) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == name && !go->IsDestroying()) return *go;
    throw std::runtime_error("no object " + std::string(name));
  }
  bool Exists(std::string_view name) {
    for (auto& go : tw.world.Objects())
      if (go->Name() == name && !go->IsDestroying()) return true;
    return false;
  }
  template <class T>
  T& On(std::string_view name) {
    T* c = Named(name).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(name));
    return *c;
  }
  template <class T>
  static T& FieldOf(Component& c, std::string_view name) {
    const FieldDesc* f = c.Type()->FindField(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->address(&c));
  }
  GameObject& Player() { return Named("PlayerPlane"); }
  GameUI& Ui() { return *FindObjectOfType<GameUI>(); }
  // Holds every AI pilot and flight model still, so a test places aircraft where it wants them.
  void Freeze() {
    for (AiPilot* p : FindObjectsOfType<AiPilot>(true)) p->SetEnabled(false);
    for (Aircraft* a : FindObjectsOfType<Aircraft>(true)) {
      a->SetEnabled(false);
      if (auto* rb = a->GetComponent<Rigidbody>()) rb->velocity = rb->angularVelocity = Vec3(0);
    }
  }

  static WorldOptions WithAssets() {
    WorldOptions o;
    o.assetsDir = ROTWATCH_ASSETS_DIR;  // the shared flight templates
    return o;
  }

  MemoryStore store;
  TestWorld tw{WithAssets()};
  EngineIo& io = tw.world.Install<EngineIo>();
  PhysicsSystem& physics = tw.world.Install<PhysicsSystem>();
};

}  // namespace rw::test
