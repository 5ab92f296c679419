/*
 * Publishes the scene's level time table through a static instance that is set in Awake.
 */
#include "game/frontend/level_finish_timing.h"

#include "platform/core/reflect.h"

tov::Ref<LevelFinishTiming> LevelFinishTiming::instance;

void LevelFinishTiming::Awake() { instance = this; }

void LevelFinishTiming::Reflect(tov::Reflector& r) { r.Field("LevelFinishTime", LevelFinishTime); }
