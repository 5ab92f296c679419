// libFuzzer's entry point for the target this driver is built for (TOVARIN_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target target = fuzz::Find(TOVARIN_FUZZ_TARGET);
  if (!target) std::abort();
  return target(data, size);
}
