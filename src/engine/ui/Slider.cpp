/*
 * Keeps slider and scrollbar values within their limits and runs the onValueChanged calls when a
 * held value differs from the last one announced. Both types follow the same path: Held corrects
 * the input, SetValue compares it with notified_, and SetValueWithoutNotify updates both fields
 * silently.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/RegisterEngineTypes.h"
#include "platform/Numeric.h"
#include "platform/UI.h"

namespace rw {

float Slider::Held(float v) const {
  // The limits may be given in reverse, and std::clamp requires them in order. NaN is replaced
  // first because clamping would let it through.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = static_cast<float>(num::RoundHalfEven(v));
  return v;
}

void Slider::SetValue(float v) {
  value_ = Held(v);
  // Compared with notified_, not the old value_, because the registered field writes value_
  // directly before SetValue sees it.
  if (value_ == notified_) return;
  notified_ = value_;
  InvokeUiCalls(onValueChanged, *this, "onValueChanged", static_cast<double>(value_));
}

void Slider::SetValueWithoutNotify(float v) { value_ = notified_ = Held(v); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for reversed limits too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnCreate() {
  SetValueWithoutNotify(value_);
  CheckUiCalls(onValueChanged, *this, "onValueChanged");
}

void Slider::Register(Registry& r) {
  r.Add<Slider, Selectable>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("value", &Slider::value_)
      .AfterSet([](Slider& s) { s.SetValue(s.value_); });
}

float Scrollbar::Held(float v) const {
  if (std::isnan(v)) return 0;
  v = std::clamp(v, 0.0f, 1.0f);
  // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.6 becomes 2.4, rounds to 2
  // and yields 0.5. Fewer than two steps means no snapping, which also avoids dividing by zero.
  if (numberOfSteps > 1) v = static_cast<float>(num::RoundHalfEven(v * (numberOfSteps - 1))) / (numberOfSteps - 1);
  return v;
}

void Scrollbar::SetValue(float v) {
  value_ = Held(v);
  if (value_ == notified_) return;
  notified_ = value_;
  InvokeUiCalls(onValueChanged, *this, "onValueChanged", static_cast<double>(value_));
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = notified_ = Held(v); }

void Scrollbar::OnCreate() {
  SetValueWithoutNotify(value_);
  CheckUiCalls(onValueChanged, *this, "onValueChanged");
}

void Scrollbar::Register(Registry& r) {
  r.Add<Scrollbar, Selectable>("Scrollbar")
      .Field("size", &Scrollbar::size)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps)
      .Field("direction", &Scrollbar::direction)
      .Field("handleRect", &Scrollbar::handleRect)
      .Field("onValueChanged", &Scrollbar::onValueChanged)
      .Field("value", &Scrollbar::value_)
      .AfterSet([](Scrollbar& s) { s.SetValue(s.value_); });
}

}  // namespace rw
