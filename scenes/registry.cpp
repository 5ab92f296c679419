#include "scenes/registry.h"

namespace scenes {

std::string RegisterAll(tov::Engine& /*engine*/) {
  // Scene builders are added here as they are written.
  return {};
}

}  // namespace scenes
