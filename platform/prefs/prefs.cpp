#include "platform/prefs/prefs.h"

#include "platform/core/log.h"

namespace tov {
namespace {

std::unique_ptr<PrefsStore>& Installed() {
  // Start the log first so that it is torn down after the store, whose destructor may log.
  static const bool logStarted = (Log::Lines(), true);
  (void)logStarted;
  static std::unique_ptr<PrefsStore> store;
  return store;
}

bool saveNoticeGiven = false;

}  // namespace

void Prefs::Install(std::unique_ptr<PrefsStore> store) {
  Installed() = store ? std::move(store) : PrefsStore::OpenInMemory();
  saveNoticeGiven = false;
}

std::string Prefs::TakeSaveProblem() {
  const std::string& problem = Store().SaveProblem();
  if (saveNoticeGiven || problem.empty()) return {};
  saveNoticeGiven = true;
  return problem;
}

PrefsStore& Prefs::Store() {
  std::unique_ptr<PrefsStore>& store = Installed();
  if (!store) store = PrefsStore::OpenInMemory();
  return *store;
}

}  // namespace tov
