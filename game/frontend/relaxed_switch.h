#pragma once
// The home page's relaxed switch: on, the levels started from then on run with no countdown
// (RelaxedLevel, game/play/relaxed_level.h); off, against the clock as always. The setting
// is stored ("RelaxedMode" in GameData), starts off, and only the home page offers it: a
// level keeps the mode it started in. The switch shows the stored setting whenever the home
// page opens: its knob at the right and a green track when on, and the line under it says
// what the setting does.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

class RelaxedSwitch : public tov::Component {
  TOV_COMPONENT(RelaxedSwitch)

 public:
  static tov::Ref<RelaxedSwitch> instance;
  /// The switch's track (green on, grey off) and its knob, which slides between the ends.
  tov::Ref<tov::Image> track;
  tov::Ref<tov::GameObject> knob;
  /// "ON" or "OFF" on the track; the line under the switch.
  tov::Ref<tov::Text> stateText;
  tov::Ref<tov::Text> line;
  /// The knob's anchored x at the off and the on end.
  float knobOffX = -40, knobOnX = 40;

  static constexpr const char* kOnLine = "No clock: take all the time you like";
  static constexpr const char* kOffLine = "Off: every level runs against the clock";

  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// The switch's button: flips the stored setting and shows it.
  void OnClickRelaxed();
  /// Shows the stored setting.
  void Show();

 private:
  static bool On();
};
