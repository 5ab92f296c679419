#pragma once
// GetComponent asks of every component on an object "is it a T?". dynamic_cast answers by
// walking the class's bases and comparing type names as strings, which is too slow for
// lookups made every frame; each component class keeps the answers here instead, learnt
// from one dynamic_cast per target class.
#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace tov {

class ComponentClass {
 public:
  explicit ComponentClass(const std::type_info& type) : type_(type) {}
  ComponentClass(const ComponentClass&) = delete;
  ComponentClass& operator=(const ComponentClass&) = delete;

  /// The class this record answers for.
  const std::type_info& type() const { return type_; }

  /// The slot of target class T; -1 once every slot is taken (such targets are not kept).
  template <class T>
  static int SlotOf() {
    static const int slot = NextSlot();
    return slot;
  }

  enum class Answer { Unknown, No, Yes };
  Answer Known(int slot) const {
    const uint64_t bit = uint64_t{1} << (slot % 64);
    if (!(known_[slot / 64].load(std::memory_order_acquire) & bit)) return Answer::Unknown;
    return (is_[slot / 64].load(std::memory_order_relaxed) & bit) ? Answer::Yes : Answer::No;
  }
  void Learn(int slot, bool is) {
    const uint64_t bit = uint64_t{1} << (slot % 64);
    if (is) is_[slot / 64].fetch_or(bit, std::memory_order_relaxed);
    known_[slot / 64].fetch_or(bit, std::memory_order_release);
  }

  static constexpr int kSlots = 256;

 private:
  static int NextSlot();

  const std::type_info& type_;
  std::atomic<uint64_t> known_[kSlots / 64]{};
  std::atomic<uint64_t> is_[kSlots / 64]{};
};

}  // namespace tov
