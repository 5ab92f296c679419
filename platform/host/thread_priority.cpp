#include "platform/host/thread_priority.h"

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tov {

void LowerThisThreadPriority() {
#ifndef __EMSCRIPTEN__
  // On Linux a nice value belongs to a thread, named by its id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace tov
