#pragma once
// Work posted from other threads (SDK callbacks) to run on the main thread at the start
// of the next frame.
#include <functional>

namespace tov {

class MainThreadQueue {
 public:
  /// Safe from any thread.
  static void Post(std::function<void()> fn);
  /// Runs everything posted so far, in order (main thread only).
  static void Drain();
  static size_t Pending();
};

}  // namespace tov
