#pragma once
// Screens built in code: a world with a throwaway store, objects made by name, a click clip
// whose plays are counted.
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Objects.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "support/MemoryStore.h"
#include "support/TestSupport.h"

namespace rw::test {

struct ScreenFixture {
  MemoryStore store;
  TestWorld tw;
  Ref<AudioClip> click;

  ScreenFixture() {
    auto* clip = AssetLibrary::Find<AudioClip>("screen-test-click");
    if (!clip) {
      auto made = std::make_unique<AudioClip>();
      made->name = "screen-test-click";
      clip = static_cast<AudioClip*>(&AssetLibrary::Add(AudioClip::kAssetKind, std::move(made)));
    }
    click = clip;
    clicksBefore_ = clip->Plays();
  }

  GameObject& Object(const std::string& name, bool active = true) {
    GameObject& go = tw.world.CreateObject(name);
    if (!active) go.SetActive(false);
    return go;
  }
  // The screen's own object with the audio source its clicks play on.
  template <class T>
  T& Screen(const std::string& name) {
    GameObject& go = Object(name, false);
    go.AddComponent<AudioSource>().playOnStart = false;
    T& screen = go.AddComponent<T>();
    go.SetActive(true);
    return screen;
  }
  Text& TextObject(const std::string& name) { return Object(name).AddComponent<Text>(); }
  // A level entry: a button that starts locked, with its lock icon as first child.
  GameObject& Entry(const std::string& name) {
    GameObject& go = Object(name);
    go.AddComponent<Button>().interactable = false;
    Object(name + " Lock").GetTransform().SetParent(&go.GetTransform());
    return go;
  }
  List<Ref<GameObject>> Entries(const std::string& prefix, int count) {
    List<Ref<GameObject>> out;
    for (int i = 1; i <= count; ++i) out.push_back(&Entry(prefix + std::to_string(i)));
    return out;
  }
  // Clicks played since the fixture was made.
  int Clicks() const { return click->Plays() - clicksBefore_; }
  void Frames(int n) { tw.Frames(n); }

 private:
  int clicksBefore_ = 0;
};

// Entries 1 .. open are unlocked (button usable, lock hidden) and the rest untouched.
inline int UnlockedCount(const List<Ref<GameObject>>& entries) {
  int n = 0;
  for (const auto& e : entries) {
    bool unlocked = e->GetComponent<Button>()->interactable;
    bool lockHidden = !e->GetTransform().GetChild(0).Owner().ActiveSelf();
    if (unlocked != lockHidden) return -1;  // half unlocked
    n += unlocked ? 1 : 0;
  }
  return n;
}

}  // namespace rw::test
