#pragma once
// Whether the engine's services may start threads of their own. A page in a browser has
// none: there each service does its thread's work on the main thread instead, later than
// the call that asked for it (from the main-thread queue, or at a frame's end), as the work
// would have come from a thread. The host chooses (the browser host always none) and the
// engine carries the choice to its services; tests run either way, so the page's way runs
// natively too.
namespace tov {

enum class Threads {
  Own,   ///< services start threads of their own
  None,  ///< none: their work runs on the main thread
};

}  // namespace tov
