#include "platform/messaging/messaging.h"

#include <iterator>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"

namespace tov {

// --- hub ---

MessagingHub::MessagingHub(bool gated, Threads threads) : gated_(gated), threads_(threads) {
  if (threads_ == Threads::Own) thread_ = std::thread([this] { Run(); });
}

MessagingHub::~MessagingHub() {
  if (threads_ == Threads::None) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void MessagingHub::Wake() {
  if (threads_ == Threads::Own) return changed_.notify_all();
  // No thread: the jobs run from the main-thread queue at the next frame (a gated hub's in
  // WaitIdle), later than the caller, as from a thread.
  if (gated_) return;
  MainThreadQueue::Post([hub = std::weak_ptr<MessagingHub*>(self_)] {
    if (auto alive = hub.lock()) (*alive)->RunJobs();
  });
}

void MessagingHub::RunJobs() {
  std::unique_lock lock(mutex_);
  // Not from inside a job: that one's handler runs already.
  while (!jobs_.empty() && !busy_) RunNext(lock);
}

int MessagingHub::SubscribeTokenReceived(TokenHandler handler) {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  tokenHandlers_[id] = {std::move(handler), std::nullopt};
  if (token_) {
    jobs_.push_back({std::nullopt, id});
    Wake();
  }
  return id;
}

int MessagingHub::SubscribeMessageReceived(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  messageHandlers_[id] = std::move(handler);
  // Messages that came while nobody listened go to the first subscriber, before those queued
  // after them.
  auto at = jobs_.begin();
  for (PushMessage& m : held_) at = std::next(jobs_.insert(at, Job{std::move(m), 0}));
  held_.clear();
  Wake();
  return id;
}

void MessagingHub::Unsubscribe(int subscription) {
  // On the hub's own thread (a handler ending its own subscription) there is nothing to wait for.
  std::unique_lock<std::mutex> call;
  const bool fromHandler = threads_ == Threads::Own ? std::this_thread::get_id() == thread_.get_id() : busy_;
  if (!fromHandler) call = std::unique_lock(callMutex_);
  std::lock_guard lock(mutex_);
  tokenHandlers_.erase(subscription);
  messageHandlers_.erase(subscription);
}

void MessagingHub::SetToken(std::string token) {
  {
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
  }
  Post({std::nullopt, 0});
}

void MessagingHub::Deliver(PushMessage message, Settled settled) { Post({std::move(message), 0, std::move(settled)}); }

bool MessagingHub::HasMessageListener() {
  std::lock_guard lock(mutex_);
  return !messageHandlers_.empty();
}

void MessagingHub::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  Wake();
}

void MessagingHub::WaitIdle() {
  if (threads_ == Threads::None) return RunJobs();
  std::unique_lock lock(mutex_);
  // Idle already: waking the hub's thread would only hand the processor back and forth.
  if (jobs_.empty() && !busy_) return;
  ++waiting_;
  changed_.notify_all();
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  --waiting_;
}

void MessagingHub::Run() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || (!jobs_.empty() && (!gated_ || waiting_ > 0)); });
    if (stop_) return;
    RunNext(lock);
    lock.unlock();
    changed_.notify_all();
  }
}

void MessagingHub::RunNext(std::unique_lock<std::mutex>& lock) {
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  // Held in the same step as it is taken, so a subscriber coming meanwhile gets it in order.
  if (job.message && messageHandlers_.empty() && !job.settled) {
    Hold(std::move(*job.message));
    return;
  }
  busy_ = true;
  lock.unlock();
  RunJob(job);
  lock.lock();
  busy_ = false;
}

void MessagingHub::RunJob(const Job& job) {
  // The handler is looked up and called with callMutex_ held, so an Unsubscribe either
  // comes first (and the handler is not called) or waits until it has returned.
  std::lock_guard call(callMutex_);
  if (!job.message) {
    std::vector<int> ids;
    TokenReceivedEventArgs args;
    {
      std::lock_guard lock(mutex_);
      if (!token_) return;
      args.token = *token_;
      if (job.tokenFor != 0) {
        ids.push_back(job.tokenFor);
      } else {
        for (const auto& [id, handler] : tokenHandlers_) ids.push_back(id);
      }
    }
    for (int id : ids) {
      TokenHandler handler;
      {
        std::lock_guard lock(mutex_);
        auto it = tokenHandlers_.find(id);
        if (it == tokenHandlers_.end() || it->second.given == args.token) continue;
        it->second.given = args.token;
        handler = it->second.handler;
      }
      handler(args);
    }
    return;
  }
  std::vector<MessageHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    // Nobody listens (or its only subscriber left after it was taken).
    if (messageHandlers_.empty() && !job.settled) {
      Hold(*job.message);
      return;
    }
    for (const auto& [id, handler] : messageHandlers_) handlers.push_back(handler);
  }
  MessageReceivedEventArgs args{*job.message};
  for (const MessageHandler& handler : handlers) handler(args);
  if (job.settled) job.settled(!handlers.empty());
}

void MessagingHub::Hold(PushMessage message) {
  held_.push_back(std::move(message));
  if (held_.size() > kMaxHeld) {
    held_.pop_front();
    Log::Write("messaging: more than " + std::to_string(kMaxHeld) +
               " push messages waited for a listener; the oldest was dropped");
  }
}

// --- fake ---

FakeMessagingBackend::FakeMessagingBackend(std::string token, bool gated, Threads threads) : hub_(gated, threads) {
  hub_.SetToken(std::move(token));
}

// --- module and facade ---

MessagingModule::MessagingModule(Engine& engine) {
  auto fake = std::make_shared<FakeMessagingBackend>(FakeMessagingBackend::kFakeToken, false, engine.threads());
  fake_ = fake.get();
  backend_ = std::move(fake);
}

MessagingModule::~MessagingModule() = default;

void MessagingModule::UseBackend(std::shared_ptr<MessagingBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  fake_ = dynamic_cast<FakeMessagingBackend*>(backend_.get());
}

std::shared_ptr<MessagingBackend> Messaging::Sdk() { return Engine::Current().Module<MessagingModule>().backend(); }

}  // namespace tov
