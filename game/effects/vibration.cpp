/*
 * Passes one buzz of fixed length to the device, keeping no state.
 */
#include "game/effects/vibration.h"

#include "platform/device/device.h"

namespace Vibration {

void SlotDrop() { tov::Device::Vibrate(kSlotDropMs); }

}  // namespace Vibration
