/*
 * Ties one world's input, UI, GUI, audio, animation and render data to the steps of its frame. The
 * constructor provides input, GUI and audio to the world; the step methods then pass its clock and
 * the sampled input on to the members. PointerEvents and BeginGui read what SampleInput produced,
 * and Render collects the last GUI pass.
 */
#include "engine/io/EngineIo.h"

#include "engine/anim/AnimDetail.h"
#include "engine/io/AssetFiles.h"
#include "platform/Animation.h"
#include "platform/Objects.h"

namespace rw {

namespace {
// Animations and animators sample in one pass, in creation order.
bool Animates(const Component& c) { return dynamic_cast<const Animation*>(&c) || dynamic_cast<const Animator*>(&c); }
}

EngineIo::EngineIo(World& world) : world_(world) {
  // The folder is shared by the process, so a later world with its own setting changes it for the
  // earlier ones too.
  if (!world.Options().assetsDir.empty()) AssetFiles::SetDir(world.Options().assetsDir);
  world.Provide<InputState>(&input_);
  world.Provide<GuiSystem>(&gui_);
  world.Provide<AudioSystem>(&audio_);
}

EngineIo::~EngineIo() = default;

EngineIo* EngineIo::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->Find<EngineIo>() : nullptr;
}

void EngineIo::OnSceneLoaded() {
  ui_.Reset();
  taps_.Reset();
  audio_.OnSceneLoaded();
}

void EngineIo::SampleInput() {
  // Set before sampling, because rates are read against this step.
  input_.SetFrameStep(world_.Time().unscaledDelta);
  input_.Sample();
}

void EngineIo::PointerEvents() {
  // The UI claims its presses first; the tap router then skips them.
  ui_.Step(input_, gui_);
  taps_.Step(input_);
}

void EngineIo::BeginGui() { gui_.Begin(input_); }

void EngineIo::EndGui() { gui_.End(); }

void EngineIo::SampleAnimation() {
  const auto scaled = static_cast<float>(world_.Time().delta);
  const AnimDetail detail = AnimDetail::FromCameras(world_.Time().frame);
  const std::vector<Component*> all = world_.OfKind(&Animates, World::Among::Live);
  // Kept between frames; null for an animator.
  static thread_local std::vector<Animation*> legacy;
  legacy.clear();
  const TypeInfo* animation = TypeSlot<Animation>::info;
  // One entry for each component keeps both lists on the same index. An exact type match takes the
  // cheap cast, while a derived type goes through dynamic_cast.
  for (Component* c : all)
    legacy.push_back(animation && c->Type() == animation ? static_cast<Animation*>(c) : dynamic_cast<Animation*>(c));
  // Each model's data lies apart from the others': fetch a few models ahead.
  const auto ahead = [&](std::size_t i, int stage) {
    if (i < legacy.size() && legacy[i]) legacy[i]->Prefetch(stage);
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Model 5 gets stage 2 at i = 2, stage 1 at i = 3 and stage 0 at i = 4, just before its own
    // turn; ahead ignores indices past the end.
    ahead(i + 3, 2);
    ahead(i + 2, 1);
    ahead(i + 1, 0);
    Component* c = all[i];
    if (!c->IsActiveAndEnabled()) continue;
    if (Animation* a = legacy[i])
      world_.Guard(*a, "Sample", [&] { a->Sample(scaled, detail.Full(*a)); });
    else if (auto* m = dynamic_cast<Animator*>(c))
      world_.Guard(*m, "Sample", [&] { m->Sample(scaled); });
  }
}

void EngineIo::Render() {
  const double unscaled = world_.Time().unscaledDelta;
  // Layout and audio run on unscaled time, so slowing or stopping the scaled clock does not hold
  // them back.
  ui_.Layout(static_cast<float>(unscaled));
  audio_.Advance(unscaled);
  if (collectRenderData) frame_.Collect(gui_.LastPass());
}

}  // namespace rw
