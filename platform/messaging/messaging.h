#pragma once
// The push messaging SDK: the device's registration token and the messages pushed to it,
// each reported to the handlers subscribed to it. Handlers run on the SDK's own thread (never
// the main thread; with no threads, later, from the main-thread queue), one at a time, and
// never once Unsubscribe has returned; so they may only do what is safe there (write the log).
//
// The back end lives in an engine module, so each engine (and each test) starts with the
// fake; the desktop host installs the local stand-in (desktop_messaging.h). A phone back end
// hands the same subscriptions to the platform's push service.
//
//   int id = Messaging::SubscribeMessageReceived([](const MessageReceivedEventArgs& e) { ... });
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/engine_module.h"
#include "platform/core/threads.h"

namespace tov {

struct PushMessage {
  /// Who sent it.
  std::string from;
  /// The message's key-value payload (texts; other JSON values as their JSON text).
  std::map<std::string, std::string> data;
  /// The inbox file or the test that made it.
  std::string messageId;
};

struct TokenReceivedEventArgs {
  /// Secret to this install: never written to the log or to any record.
  std::string token;
};

struct MessageReceivedEventArgs {
  PushMessage message;
};

using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;

class MessagingBackend {
 public:
  virtual ~MessagingBackend() = default;
  /// The handler gets the token on the SDK's thread as soon as there is one (at once, if
  /// there already is one). Returns the subscription's id.
  virtual int SubscribeTokenReceived(TokenHandler handler) = 0;
  /// The handler gets each message that arrives from now on, and those that arrived while
  /// nobody listened (a back end keeps them for the first subscriber: the desktop inbox on
  /// disk, the others in memory).
  virtual int SubscribeMessageReceived(MessageHandler handler) = 0;
  /// Ends a subscription; when it returns, its handler is not running and never runs again.
  /// Not from a handler of the same back end.
  virtual void Unsubscribe(int subscription) = 0;
};

/// The part every back end shares: the subscriptions and the SDK's thread that calls them.
/// Safe from any thread.
class MessagingHub {
 public:
  /// At most this many messages without a source to keep them wait in memory for a
  /// subscriber; older ones are dropped (logged).
  static constexpr size_t kMaxHeld = 100;

  /// A gated hub's thread hands nothing on until WaitIdle (the headless host calls it at
  /// the end of each frame, so what the handlers log lands at the same place in every run).
  /// With Threads::None (a browser page) the hub has no thread: its jobs run from the
  /// main-thread queue at the next frame (a gated hub's in WaitIdle), later than the caller.
  explicit MessagingHub(bool gated = false, Threads threads = Threads::Own);
  ~MessagingHub();
  MessagingHub(const MessagingHub&) = delete;
  MessagingHub& operator=(const MessagingHub&) = delete;

  int SubscribeTokenReceived(TokenHandler handler);
  int SubscribeMessageReceived(MessageHandler handler);
  void Unsubscribe(int subscription);
  /// Hands the token to every token subscriber, present and future.
  void SetToken(std::string token);
  /// Told, on the hub's thread, whether a message was handed to the subscribers (true,
  /// once their handlers returned) or found none (false: the hub does not keep it then).
  using Settled = std::function<void(bool handed)>;
  /// Hands a message to the message subscribers on the hub's thread. Without `settled` it
  /// is held until one comes; with it, its source keeps it meanwhile.
  void Deliver(PushMessage message, Settled settled = {});
  /// True while some handler is subscribed to messages.
  bool HasMessageListener();
  /// Returns once everything handed over so far has been delivered (or held for later); a
  /// gated hub hands it on meanwhile.
  void WaitIdle();

 private:
  struct Job {
    std::optional<PushMessage> message;
    /// A token job for one new subscriber (0: for all).
    int tokenFor = 0;
    Settled settled;
  };
  void Run();
  /// Runs the first job with `lock` (on mutex_) let go meanwhile; held before and after.
  void RunNext(std::unique_lock<std::mutex>& lock);
  void RunJob(const Job& job);
  void Post(Job job);
  /// Keeps a message for the first subscriber; `mutex_` held.
  void Hold(PushMessage message);
  /// Jobs were added: the thread looks (without one, a queued call runs them).
  void Wake();
  /// Without a thread: runs the jobs here.
  void RunJobs();

  // Held while a handler runs, so Unsubscribe can wait for it; taken before `mutex_`.
  std::mutex callMutex_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::deque<PushMessage> held_;
  struct TokenSubscriber {
    TokenHandler handler;
    /// The token it was last given: each subscriber hears of a token once.
    std::optional<std::string> given;
  };
  std::map<int, TokenSubscriber> tokenHandlers_;
  std::map<int, MessageHandler> messageHandlers_;
  std::optional<std::string> token_;
  int nextId_ = 1;
  const bool gated_;
  const Threads threads_;
  int waiting_ = 0;  // WaitIdle calls running: they open the gate
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
  // What queued calls hold of a hub without a thread, so none runs once it has gone.
  std::shared_ptr<MessagingHub*> self_ = std::make_shared<MessagingHub*>(this);
};

/// The test fake: a fixed token and messages pushed by the test, delivered through the hub's
/// thread exactly as the desktop stand-in delivers them (gated: only within WaitIdle).
class FakeMessagingBackend : public MessagingBackend {
 public:
  static constexpr const char* kFakeToken = "fake-push-token-5f3c9a1e7b2d4c68";

  explicit FakeMessagingBackend(std::string token = kFakeToken, bool gated = false, Threads threads = Threads::Own);

  int SubscribeTokenReceived(TokenHandler handler) override { return hub_.SubscribeTokenReceived(std::move(handler)); }
  int SubscribeMessageReceived(MessageHandler handler) override {
    return hub_.SubscribeMessageReceived(std::move(handler));
  }
  void Unsubscribe(int subscription) override { hub_.Unsubscribe(subscription); }

  /// Delivers a message from the hub's thread; safe from any thread.
  void Push(PushMessage message) { hub_.Deliver(std::move(message)); }
  void WaitIdle() { hub_.WaitIdle(); }

 private:
  MessagingHub hub_;
};

class MessagingModule : public EngineModule {
 public:
  explicit MessagingModule(Engine&);
  ~MessagingModule() override;
  const std::shared_ptr<MessagingBackend>& backend() const { return backend_; }
  /// Replaces the back end (null is ignored).
  void UseBackend(std::shared_ptr<MessagingBackend> backend);
  /// The active back end when it is the fake, else null.
  FakeMessagingBackend* fake() const { return fake_; }

 private:
  std::shared_ptr<MessagingBackend> backend_;
  FakeMessagingBackend* fake_ = nullptr;
};

/// The game's calls, on the current engine's back end (main thread).
struct Messaging {
  static std::shared_ptr<MessagingBackend> Sdk();
  static int SubscribeTokenReceived(TokenHandler handler) { return Sdk()->SubscribeTokenReceived(std::move(handler)); }
  static int SubscribeMessageReceived(MessageHandler handler) {
    return Sdk()->SubscribeMessageReceived(std::move(handler));
  }
  static void Unsubscribe(int subscription) { Sdk()->Unsubscribe(subscription); }
};

}  // namespace tov
