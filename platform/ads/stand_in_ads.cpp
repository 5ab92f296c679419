/*
 * Plays out two rewarded ad networks inside the process: a request is recorded at once, decided by
 * rates and a seeded generator, and answered later by a job on that network's thread. StandInAds
 * owns both threads and hands out SDK objects that point back to it weakly, so a call made after
 * it is gone does nothing. Settings, generator and event record live in one State under one mutex;
 * jobs are posted and listeners called only after that lock is released, because a listener may
 * call straight back in. A primary video has to be loaded before it can be shown.
 */
#include "platform/ads/stand_in_ads.h"

#include <atomic>
#include <mutex>
#include <random>
#include <utility>

#include "platform/ads/stand_in_state.h"
#include "platform/core/log.h"

namespace tov {

// With both delays at zero a job is due at the moment it is posted. The rates keep their defaults,
// fill 1 and fail 0, which DrawLocked answers without using the generator, so the seed has no
// influence on such a run.
StandInSettings StandInSettings::Headless() {
  StandInSettings s;
  s.primary.loadSeconds = 0;
  s.secondary.readySeconds = 0;
  s.videoSeconds = 1.0;
  return s;
}

// Works on a copy, so the variants can be chained, as in Headless().NoFill().Silent().
StandInSettings StandInSettings::NoFill() const {
  StandInSettings s = *this;
  s.primary.fillRate = 0;
  s.secondary.fillRate = 0;
  return s;
}

StandInSettings StandInSettings::FailingShows() const {
  StandInSettings s = *this;
  s.primary.showFailRate = 1;
  s.secondary.showFailRate = 1;
  return s;
}

// Silences only the end of a video that played; openings and failed shows are posted without
// looking at reportSeconds and still arrive.
StandInSettings StandInSettings::Silent() const {
  StandInSettings s = *this;
  s.reportSeconds = kNever;
  return s;
}

// --- the shared state ---

void StandInAds::State::RecordLocked(AdsEvent e) {
  if (record) events.push_back(std::move(e));
}

// For callers that do not hold the mutex. It is not recursive, so code already inside the lock has
// to use RecordLocked.
void StandInAds::State::Record(AdsEvent e) {
  std::lock_guard lock(mutex);
  RecordLocked(std::move(e));
}

// The caller holds the mutex, which also guards the generator. The draw lies in [0, 1): at a rate
// of 0.25 a draw of 0.1 succeeds and one of 0.6 does not.
bool StandInAds::State::DrawLocked(double rate) {
  if (rate >= 1.0) return true;
  if (rate <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < rate;
}

// --- a primary video ---

class StandInAds::Video : public RewardedAd, public std::enable_shared_from_this<Video> {
 public:
  Video(std::string unit, std::weak_ptr<StandInAds> owner, std::shared_ptr<State> state)
      : RewardedAd(std::move(unit)), owner_(std::move(owner)), state_(std::move(state)) {}

  void LoadAd(const AdRequest&) override {
    std::shared_ptr<StandInAds> owner = owner_.lock();
    if (!owner) return;
    double delay = 0;
    uint64_t generation = 0;
    {
      std::lock_guard lock(state_->mutex);
      state_->RecordLocked({.network = "primary", .event = "load", .unit = adUnitId()});
      delay = state_->settings.primary.loadSeconds;
      // Numbers the request so that FinishLoad can recognise its own. After two quick calls the
      // job carrying 1 finds the counter at 2 and stays silent, and only the job carrying 2
      // reports.
      generation = ++loadGeneration_;
    }
    // Has to come before the post: the job may run at once on the other thread, and its Loaded or
    // Failed would otherwise be overwritten.
    phase_ = Phase::Loading;
    owner->PostPrimary(delay, [self = shared_from_this(), generation] { self->FinishLoad(generation); });
  }

  bool IsLoaded() const override { return phase_ == Phase::Loaded; }

  // Decides the outcome under the lock, then acts on it outside. An empty failure text means the
  // video may play; otherwise the text travels with the failedToShow notification.
  void Show() override {
    std::shared_ptr<StandInAds> owner = owner_.lock();
    if (!owner) return;
    std::string failure;
    double report = 0;
    AdVideo video{.network = "primary"};
    {
      std::lock_guard lock(state_->mutex);
      state_->RecordLocked({.network = "primary", .event = "show"});
      const StandInSettings& s = state_->settings;
      // The phase is tested first, so showing a video that is not loaded uses up no random number.
      if (phase_ != Phase::Loaded) failure = "the video has not loaded";
      else if (state_->DrawLocked(s.primary.showFailRate)) failure = "the video could not be played";
      video.seconds = s.videoSeconds;
      video.creative = state_->nextCreative++;
      // A 5 second video is closed after 2.5 seconds.
      if (s.primary.viewerCloses) video.closeAfter = s.videoSeconds / 2;
      report = s.reportSeconds;
    }
    if (failure.empty()) {
      // Uses up the load: IsLoaded is false from here on, even when the screen then turns the
      // video down, and LoadAd is needed before the next show.
      phase_ = Phase::Shown;
      std::weak_ptr<StandInAds> weakOwner = owner_;
      // The callback keeps this video alive until it has reported, but holds the owner weakly, so
      // a screen still playing does not prolong the owner's life.
      bool playing = owner->screen_.Play(video, [self = shared_from_this(), weakOwner, report](bool watched) {
        std::shared_ptr<StandInAds> o = weakOwner.lock();
        if (o && report != StandInSettings::kNever) o->PostPrimary(report, [self, watched] { self->Finish(watched); });
      });
      if (playing) {
        owner->PostPrimary(0, [self = shared_from_this()] {
          self->state_->Record({.network = "primary", .event = "opening"});
          self->EmitOpening();
        });
        return;
      }
      failure = "another video is on screen";
    }
    owner->PostPrimary(0, [self = shared_from_this(), failure] {
      self->state_->Record({.network = "primary", .event = "failedToShow", .error = failure});
      self->EmitFailedToShow({.code = 1, .message = failure});
    });
  }

 private:
  enum class Phase { New, Loading, Loaded, Failed, Shown };

  // On the primary network's thread.
  void FinishLoad(uint64_t generation) {
    bool filled = false;
    {
      std::lock_guard lock(state_->mutex);
      if (generation != loadGeneration_) return;  // loaded again since; the newer load reports
      // The fill rate is read now, not when the load was asked for, so SetSettings still affects a
      // load under way, while its delay stays as it was.
      filled = !adUnitId().empty() && state_->DrawLocked(state_->settings.primary.fillRate);
      state_->RecordLocked({.network = "primary", .event = filled ? "loaded" : "failedToLoad",
                            .error = filled ? "" : (adUnitId().empty() ? "no ad unit id" : "no fill")});
      phase_ = filled ? Phase::Loaded : Phase::Failed;
    }
    if (filled) EmitLoaded();
    else EmitFailedToLoad({.code = 3, .message = adUnitId().empty() ? "no ad unit id" : "no fill"});
  }

  // On the primary network's thread, once the video has left the screen.
  void Finish(bool watched) {
    // The reward goes out before the close, so a listener that settles up on close already knows
    // whether it was earned.
    if (watched) {
      state_->Record({.network = "primary", .event = "earnedReward"});
      EmitUserEarnedReward({.type = "reward", .amount = 1});
    }
    state_->Record({.network = "primary", .event = "closed"});
    EmitClosed();
  }

  // Weak because jobs queued on the owner's threads hold this video; a strong pointer would let
  // the owner and its queue keep each other alive.
  std::weak_ptr<StandInAds> owner_;
  std::shared_ptr<State> state_;
  // Atomic because IsLoaded and Show read it without relying on the lock while FinishLoad writes
  // it on the network's thread.
  std::atomic<Phase> phase_{Phase::New};
  uint64_t loadGeneration_ = 0;  // under state_->mutex
};

// --- the primary SDK ---

class StandInAds::Primary : public PrimaryAdsSdk {
 public:
  Primary(std::weak_ptr<StandInAds> owner, std::shared_ptr<State> state) : owner_(std::move(owner)), state_(std::move(state)) {}

  void SetiOSAppPauseOnBackground(bool pause) override {
    std::lock_guard lock(state_->mutex);
    state_->pauseOnBackground = pause;
  }

  void SetRequestConfiguration(const RequestConfiguration& configuration) override {
    std::lock_guard lock(state_->mutex);
    state_->requestConfiguration = configuration;
  }

  // The continuation runs later on the primary network's thread, and an empty one is accepted.
  // Once the owner is gone or shut down it is not called.
  void Initialize(std::function<void()> done) override {
    if (std::shared_ptr<StandInAds> owner = owner_.lock())
      owner->PostPrimary(0, [done = std::move(done)] {
        if (done) done();
      });
  }

  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
    auto video = std::make_shared<Video>(adUnitId, owner_, state_);
    std::lock_guard lock(state_->mutex);
    // Kept weakly, so remembering the newest video for primaryLoaded does not keep it alive.
    state_->newestPrimary = video;
    return video;
  }

 private:
  std::weak_ptr<StandInAds> owner_;
  std::shared_ptr<State> state_;
};

// --- the stand-in ---

std::shared_ptr<StandInAds> StandInAds::Create(const Options& options, AdScreen& screen) {
  // The constructor is private, which rules out make_shared. The SDK objects are made afterwards
  // because they need a weak pointer to the finished shared object.
  std::shared_ptr<StandInAds> ads(new StandInAds(options, screen));
  ads->primary_ = std::make_shared<Primary>(ads, ads->state_);
  ads->secondary_ = MakeSecondary(ads, ads->state_);
  return ads;
}

StandInAds::StandInAds(const Options& options, AdScreen& screen)
    : screen_(screen),
      state_(std::make_shared<State>()),
      primaryThread_(std::make_unique<NetworkThread>(options.clock, options.threads)),
      secondaryThread_(std::make_unique<NetworkThread>(options.clock, options.threads)) {
  state_->settings = options.settings;
  state_->rng.seed(options.seed);
  state_->record = options.record;
}

StandInAds::~StandInAds() { Shutdown(); }

// Resetting the pointers also makes later posts and AdvanceTo do nothing, and a second call, such
// as the destructor's, is harmless.
void StandInAds::Shutdown() {
  primaryThread_.reset();
  secondaryThread_.reset();
}

StandInSettings StandInAds::settings() const {
  std::lock_guard lock(state_->mutex);
  return state_->settings;
}

void StandInAds::SetSettings(const StandInSettings& settings) {
  std::lock_guard lock(state_->mutex);
  state_->settings = settings;
}

bool StandInAds::primaryLoaded() const {
  std::shared_ptr<Video> newest;
  {
    std::lock_guard lock(state_->mutex);
    newest = state_->newestPrimary.lock();
  }
  return newest && newest->IsLoaded();
}

std::vector<AdsEvent> StandInAds::DrainEvents() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->events, {});
}

std::optional<RequestConfiguration> StandInAds::requestConfiguration() const {
  std::lock_guard lock(state_->mutex);
  return state_->requestConfiguration;
}

bool StandInAds::pausesOnBackground() const {
  std::lock_guard lock(state_->mutex);
  return state_->pauseOnBackground;
}

std::optional<bool> StandInAds::secondaryTestMode() const {
  std::lock_guard lock(state_->mutex);
  return state_->testMode;
}

// The primary network always goes first, so jobs due on both in the same step are recorded in a
// fixed order.
void StandInAds::AdvanceTo(double now) {
  if (primaryThread_) primaryThread_->AdvanceTo(now);
  if (secondaryThread_) secondaryThread_->AdvanceTo(now);
}

void StandInAds::PostPrimary(double seconds, std::function<void()> job) {
  if (primaryThread_) primaryThread_->After(seconds, std::move(job));
}

void StandInAds::PostSecondary(double seconds, std::function<void()> job) {
  if (secondaryThread_) secondaryThread_->After(seconds, std::move(job));
}

}  // namespace tov
