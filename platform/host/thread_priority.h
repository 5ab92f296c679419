#pragma once
// Work a host hands to helper threads (art painted ahead) should wait for the thread that
// draws on a busy machine, not compete with it.
namespace tov {

/// Gives the calling thread the lowest scheduling priority (nothing in the browser).
void LowerThisThreadPriority();

}  // namespace tov
