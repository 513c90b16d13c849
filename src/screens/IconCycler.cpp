/*
 * Keeps i as the position in a ring of count_ icons; the arrows move it and changer brings it back
 * into range and redraws.
 */
#include "screens/IconCycler.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Numeric.h"

namespace rw {

void IconCycler::OnStart() {
  icons[0]->SetActive(true);
  // The list must hold at least count_ icons, as the loops run to count_ and not to the list's
  // length.
  for (int k = 1; k < count_; ++k) icons[k]->SetActive(false);
}

void IconCycler::arrowforward() {
  i = num::Add(i, 1);
  changer();
}

void IconCycler::arrowbackward() {
  i = num::Sub(i, 1);
  changer();
}

void IconCycler::changer() {
  // With 5 icons, -1 becomes 4 and 5 becomes 0.
  if (i < 0) i = count_ - 1;
  if (i > count_ - 1) i = 0;
  Log::Write("i = " + Format::Int(i));
  icons[i]->SetActive(true);
  for (int k = 0; k < count_; ++k)
    if (k != i) icons[k]->SetActive(false);
}

}  // namespace rw
