/*
 * Keeps the handler lists of a rewarded video and calls them when a back end reports something.
 * Subscribing appends to a list under the object's mutex; emitting copies that list under the same
 * mutex, then runs the copy on the calling thread.
 */
#include "platform/ads/rewarded_ads.h"

namespace tov {

namespace {

// The handler is taken by value and moved into the list, and nothing is replaced, so subscribing
// the same handler twice makes it run twice.
template <class Fn>
void Add(std::mutex& mutex, std::vector<Fn>& list, Fn handler) {
  std::lock_guard lock(mutex);
  list.push_back(std::move(handler));
}

}  // namespace

void RewardedAd::OnAdLoaded(std::function<void()> handler) { Add(mutex_, loaded_, std::move(handler)); }
void RewardedAd::OnAdFailedToLoad(std::function<void(const AdError&)> handler) { Add(mutex_, failedToLoad_, std::move(handler)); }
void RewardedAd::OnAdOpening(std::function<void()> handler) { Add(mutex_, opening_, std::move(handler)); }
void RewardedAd::OnAdFailedToShow(std::function<void(const AdError&)> handler) { Add(mutex_, failedToShow_, std::move(handler)); }
void RewardedAd::OnUserEarnedReward(std::function<void(const Reward&)> handler) { Add(mutex_, earned_, std::move(handler)); }
void RewardedAd::OnAdClosed(std::function<void()> handler) { Add(mutex_, closed_, std::move(handler)); }

// A handler added while this runs misses the current notification and gets the next one.
template <class Fn, class... A>
void RewardedAd::Emit(const std::vector<Fn>& list, const A&... args) {
  // Copied under the lock and called outside it, so a handler may subscribe more.
  std::vector<Fn> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers = list;
  }
  // Calling an empty std::function throws, so empty handlers are skipped here.
  for (const Fn& h : handlers)
    if (h) h(args...);
}

void RewardedAd::EmitLoaded() { Emit(loaded_); }
void RewardedAd::EmitFailedToLoad(const AdError& error) { Emit(failedToLoad_, error); }
void RewardedAd::EmitOpening() { Emit(opening_); }
void RewardedAd::EmitFailedToShow(const AdError& error) { Emit(failedToShow_, error); }
void RewardedAd::EmitUserEarnedReward(const Reward& reward) { Emit(earned_, reward); }
void RewardedAd::EmitClosed() { Emit(closed_); }

}  // namespace tov
