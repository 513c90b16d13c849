#pragma once
// A text worded for the mode being played, set as it is shown: the gameplay scenes serve every
// mode, and a dialog should name the place the player fought in.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace rw {

class ModeText : public Behaviour {
 public:
  List<std::string> texts;  // from mode 1 on; a mode with none (or an empty one) keeps the text

  void OnEnable() override;
};

}  // namespace rw
