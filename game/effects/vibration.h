#pragma once
// The game's one vibration: a short buzz when an object drops into an empty match slot.
// No setting gates it.
namespace Vibration {

constexpr int kSlotDropMs = 10;

/// Vibrates the device for kSlotDropMs.
void SlotDrop();

}  // namespace Vibration
