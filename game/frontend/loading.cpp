/*
 * Runs two separate timers over the same wait: a scheduled scene load and a bar filled from summed
 * frame times.
 */
#include "game/frontend/loading.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

void Loading::LoadHomePage() { tov::Invoke(this, &Loading::HomePage, kSeconds); }

void Loading::HomePage() { tov::SceneManager::LoadScene("HomePage"); }

void Loading::Reflect(tov::Reflector& r) {
  r.Bind("LoadHomePage", this, &Loading::LoadHomePage);
  r.Bind("HomePage", this, &Loading::HomePage);
}

void LoadingBar::Update() {
  elapsed_ += tov::Time::deltaTime();
  // After 0.5 s of 2 s the fill is 0.25. It is capped at 1, and a length of 0 or less fills the
  // bar without dividing.
  if (fill) fill->SetFillAmount(seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f);
}

void LoadingBar::Reflect(tov::Reflector& r) {
  r.Field("fill", fill);
  r.Field("seconds", seconds);
}
