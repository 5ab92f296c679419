#pragma once
// The ad SDKs report on their own threads; the game's state belongs to the main thread.
// These wrap an adapter's handler so that, wherever the SDK calls it, it only queues the
// call for the main loop (MainThreadQueue), and the call runs there while the adapter still
// lives. Both ad networks go through here, in the window and in headless runs alike.
#include <functional>
#include <utility>

#include "platform/core/main_thread_queue.h"
#include "platform/core/ref.h"

/// `self->method()` on the main thread, from a notification on any thread.
template <class C>
std::function<void()> OnMainThread(C* self, void (C::*method)()) {
  return [ref = tov::Ref<C>(self), method] {
    tov::MainThreadQueue::Post([ref, method] {
      if (C* c = ref.get()) (c->*method)();
    });
  };
}

/// `self->method(value)` on the main thread; the value is copied across.
template <class C, class A>
std::function<void(A)> OnMainThread(C* self, void (C::*method)(A)) {
  return [ref = tov::Ref<C>(self), method](A value) {
    tov::MainThreadQueue::Post([ref, method, value = std::move(value)] {
      if (C* c = ref.get()) (c->*method)(value);
    });
  };
}
