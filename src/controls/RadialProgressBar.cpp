/*
 * Adds a tenth of the elapsed seconds each frame and snaps the image to full from 0.99 on.
 */
#include "controls/RadialProgressBar.h"

#include "platform/Format.h"
#include "platform/Time.h"

namespace rw {

void RadialProgressBar::OnFrame() {
  image->SetFillAmount(image->FillAmount() + Time::Delta() / 10);
  loadingpercent->text = Format::Percent(image->FillAmount(), 0);
  if (image->FillAmount() >= 0.99f) {
    image->SetFillAmount(1);
    loadingpercent->text = "Done!";
  }
}

}  // namespace rw
