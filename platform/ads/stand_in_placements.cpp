// The secondary stand-in network: a placement that loads by itself after initialisation
// and after every show, and shows with a result callback.
#include "platform/ads/stand_in_ads.h"
#include "platform/ads/stand_in_state.h"
#include "platform/core/log.h"

namespace tov {

// Keeps no placement data itself: readiness, test mode and the load generation are in State, where
// LoadPlacement and SetSecondaryReady change them too. Results are delivered from captured state,
// so they do not need this object to be alive.
class StandInAds::Secondary : public SecondaryAdsSdk {
 public:
  Secondary(std::weak_ptr<StandInAds> owner, std::shared_ptr<State> state) : owner_(std::move(owner)), state_(std::move(state)) {}

  void Initialize(const std::string& gameId, bool testMode) override {
    std::shared_ptr<StandInAds> owner = owner_.lock();
    if (!owner) return;
    double delay = 0;
    {
      std::lock_guard lock(state_->mutex);
      state_->RecordLocked({.network = "secondary", .event = "initialize", .testMode = testMode});
      state_->testMode = testMode;
      // Without a game id the network knows no placements: nothing is ever ready.
      state_->initialised = !gameId.empty();
      delay = state_->settings.secondary.readySeconds;
    }
    // Handled after the lock is released, since LoadPlacement takes the same mutex. An empty id
    // also disarms a load pending from an earlier call, because its job checks initialised.
    if (gameId.empty()) {
      Log::Write("ads: the secondary network was initialised without a game id; no placement will be ready");
      return;
    }
    owner->LoadPlacement(delay);
  }

  // One flag answers for every placement id; Show likewise only records the id it is given.
  bool IsReady(const std::string& /*placementId*/) override {
    std::lock_guard lock(state_->mutex);
    return state_->initialised && state_->placementReady;
  }

  void Show(const std::string& placementId, const ShowOptions& options) override {
    std::shared_ptr<StandInAds> owner = owner_.lock();
    if (!owner) return;
    std::string failure;
    double report = 0;
    AdVideo video{.network = "secondary"};
    {
      std::lock_guard lock(state_->mutex);
      state_->RecordLocked({.network = "secondary", .event = "show", .placement = placementId});
      const StandInSettings& s = state_->settings;
      if (!state_->initialised || !state_->placementReady) failure = "the placement is not ready";
      else if (state_->DrawLocked(s.secondary.showFailRate)) failure = "the video could not be played";
      video.seconds = s.videoSeconds;
      video.creative = state_->nextCreative++;
      if (s.secondary.viewerSkips) video.closeAfter = s.videoSeconds / 2;
      report = s.reportSeconds;
      if (failure.empty()) {
        // Shown once; the placement loads again when the video is over.
        state_->placementReady = false;
        // A load still pending, say from a second Initialize, now carries an old number and cannot
        // make the placement ready while the video plays.
        ++state_->placementGeneration;
      }
    }
    std::function<void(ShowResult)> callback = options.resultCallback;
    if (failure.empty()) {
      std::weak_ptr<StandInAds> weakOwner = owner_;
      bool playing = owner->screen_.Play(video, [weakOwner, callback, state = state_, report](bool watched) {
        std::shared_ptr<StandInAds> o = weakOwner.lock();
        if (!o) return;
        // Only the result is held back when reporting is off; the reload below happens either way,
        // so the placement becomes available again.
        if (report != StandInSettings::kNever)
          o->PostSecondary(report, [callback, state, watched] {
            Deliver(*state, callback, watched ? ShowResult::Finished : ShowResult::Skipped, "");
          });
        double delay = 0;
        {
          std::lock_guard lock(state->mutex);
          // Read when the video ends, so a delay changed during playback already counts for this
          // reload.
          delay = state->settings.secondary.readySeconds;
        }
        o->LoadPlacement(delay);
      });
      if (playing) return;
      failure = "another video is on screen";
      // Readiness was given up above before the screen refused, so a new load is started without
      // delay.
      owner->LoadPlacement(0);
    }
    owner->PostSecondary(0, [callback, state = state_, failure] { Deliver(*state, callback, ShowResult::Failed, failure); });
  }

 private:
  // On the secondary network's thread.
  static void Deliver(State& state, const std::function<void(ShowResult)>& callback, ShowResult result,
                      const std::string& error) {
    // Recorded before the callback and with the lock released again, so the callback may call Show
    // or IsReady itself.
    state.Record({.network = "secondary", .event = "result", .result = static_cast<int>(result), .error = error});
    if (callback) callback(result);
  }

  std::weak_ptr<StandInAds> owner_;
  std::shared_ptr<State> state_;
};

std::shared_ptr<SecondaryAdsSdk> StandInAds::MakeSecondary(std::weak_ptr<StandInAds> owner, std::shared_ptr<State> state) {
  return std::make_shared<Secondary>(std::move(owner), std::move(state));
}

// Gives each load a number, and only the latest may decide. Initialize takes 1, a show raises it
// to 2 and the reload after the video takes 3, so a job still carrying 1 does nothing. A draw that
// misses schedules no retry: the placement stays unready until the next load or SetSecondaryReady.
void StandInAds::LoadPlacement(double seconds) {
  uint64_t generation = 0;
  {
    std::lock_guard lock(state_->mutex);
    generation = ++state_->placementGeneration;
  }
  PostSecondary(seconds, [state = state_, generation] {
    std::lock_guard lock(state->mutex);
    if (generation != state->placementGeneration || !state->initialised) return;
    state->placementReady = state->DrawLocked(state->settings.secondary.fillRate);
  });
}

void StandInAds::SetSecondaryReady(bool ready) {
  std::lock_guard lock(state_->mutex);
  ++state_->placementGeneration;  // a load on its way decides nothing now
  // Before a successful Initialize a request for readiness is not remembered; the flag simply
  // stays false.
  state_->placementReady = ready && state_->initialised;
}

}  // namespace tov
