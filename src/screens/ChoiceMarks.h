#pragma once
// Shows which of a row of choices holds: the row's buttons store their choice under one key,
// and without a mark the player cannot tell that a press took, or what a return finds chosen.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace rw {

class ChoiceMarks : public Behaviour {
 public:
  std::string key;        // the store key the row's buttons write
  List<Ref<Image>> marks;  // one per choice, from 0
  Color normal{1, 1, 1, 1};
  Color selected{1, 1, 1, 1};

  // Marks what the store holds (a value past either end stands for the end choice, as a reader
  // of the key holds it into range).
  void OnStart() override;
  // The buttons' second call, after they stored choice.
  void Mark(int choice);
};

}  // namespace rw
