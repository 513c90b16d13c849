#pragma once
// Per-type registry slot and the frame hooks a behaviour type overrides.
#include <cstdint>
#include <type_traits>

#include "platform/Behaviour.h"

namespace rw {

struct TypeInfo;

namespace hooks {
enum : std::uint16_t { Start = 1, Frame = 2, LateStep = 4, Gui = 8, Quit = 16, FixedStep = 32 };
}

template <class T>
struct TypeSlot {
  static inline TypeInfo* info = nullptr;
};

// Which frame hooks a behaviour type overrides, so dispatch lists hold only those that do.
template <class T>
constexpr std::uint16_t HookMaskOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    std::uint16_t m = 0;
    if (!std::is_same_v<decltype(&T::OnStart), decltype(&Behaviour::OnStart)>) m |= hooks::Start;
    if (!std::is_same_v<decltype(&T::OnFrame), decltype(&Behaviour::OnFrame)>) m |= hooks::Frame;
    if (!std::is_same_v<decltype(&T::OnLateStep), decltype(&Behaviour::OnLateStep)>) m |= hooks::LateStep;
    if (!std::is_same_v<decltype(&T::OnGui), decltype(&Behaviour::OnGui)>) m |= hooks::Gui;
    if (!std::is_same_v<decltype(&T::OnQuit), decltype(&Behaviour::OnQuit)>) m |= hooks::Quit;
    if (!std::is_same_v<decltype(&T::OnFixedStep), decltype(&Behaviour::OnFixedStep)>) m |= hooks::FixedStep;
    return m;
  }
}

}  // namespace rw
