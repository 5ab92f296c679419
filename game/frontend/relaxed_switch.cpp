/*
 * The stored setting is the switch's only state: a click writes it, and Show redraws every widget
 * from it, so the picture follows what is stored. Each widget is optional and skipped when
 * missing.
 */
#include "game/frontend/relaxed_switch.h"

#include "game/progress/game_data.h"
#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

tov::Ref<RelaxedSwitch> RelaxedSwitch::instance;

namespace {

constexpr tov::Color kOnTrack{0.3f, 0.78f, 0.36f, 1};
constexpr tov::Color kOffTrack{0.62f, 0.62f, 0.68f, 1};

}  // namespace

void RelaxedSwitch::Start() {
  instance = this;
  Show();
}

// Only 1 is on; a stored value the game never writes reads as off, and the next flip turns it on.
bool RelaxedSwitch::On() { return GameData::GetRelaxedMode() == 1; }

void RelaxedSwitch::OnClickRelaxed() {
  // The new value is stored before Show runs, since Show reads it back.
  GameData::SetRelaxedMode(On() ? 0 : 1);
  Show();
}

void RelaxedSwitch::Show() {
  const bool on = On();
  if (track) track->color = on ? kOnTrack : kOffTrack;
  // Only x changes, to 40 for on or -40 for off by default; y is read back so the knob keeps its
  // height.
  if (auto* rt = knob ? knob->GetComponent<tov::RectTransform>() : nullptr)
    rt->SetAnchoredPosition({on ? knobOnX : knobOffX, rt->anchoredPosition().y});
  if (stateText) stateText->text = on ? "ON" : "OFF";
  if (line) line->text = on ? kOnLine : kOffLine;
}

void RelaxedSwitch::Reflect(tov::Reflector& r) {
  r.Field("track", track);
  r.Field("knob", knob);
  r.Field("stateText", stateText);
  r.Field("line", line);
  r.Bind("OnClickRelaxed", this, &RelaxedSwitch::OnClickRelaxed);
  r.Bind("Show", this, &RelaxedSwitch::Show);
}
