/*
 * Sorts Bullet's overlapping pairs by proxy id just before they are dispatched. The dispatcher
 * triggers the sort, which moves the pairs within the cache's own array and then repairs the hash
 * table's indices, so lookups still find them.
 */
#include "platform/physics/pair_order.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tov::physics_detail {
namespace {

bool Before(const btBroadphasePair& a, const btBroadphasePair& b) {
  // The cache keeps the lower id first in each pair.
  if (a.m_pProxy0->m_uniqueId != b.m_pProxy0->m_uniqueId) return a.m_pProxy0->m_uniqueId < b.m_pProxy0->m_uniqueId;
  return a.m_pProxy1->m_uniqueId < b.m_pProxy1->m_uniqueId;
}

}  // namespace

void OrderedPairCache::SortPairs() {
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  const int n = pairs.size();
  bool sorted = true;
  // One pass skips the work when the order already holds. It also returns for zero or one pair, so
  // &pairs[0] below is valid.
  for (int i = 1; i < n && sorted; ++i) sorted = !Before(pairs[i], pairs[i - 1]);
  if (sorted) return;

  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return Before(pairs[a], pairs[b]); });
  // The inverse of order: order gives the old index for each new place, moved the new place for
  // each old index. Order {2, 0, 1} gives moved {1, 2, 0}.
  std::vector<int> moved(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) moved[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;

  std::vector<btBroadphasePair> copy(&pairs[0], &pairs[0] + n);
  for (int k = 0; k < n; ++k) pairs[k] = copy[static_cast<size_t>(order[static_cast<size_t>(k)])];
  // The hash chains name pairs by index: follow the pairs to their new places (the chains
  // keep their shape, so no hash needs computing again).
  auto to = [&](int index) { return index == BT_NULL_PAIR ? index : moved[static_cast<size_t>(index)]; };
  for (int b = 0; b < m_hashTable.size(); ++b) m_hashTable[b] = to(m_hashTable[b]);
  std::vector<int> next(static_cast<size_t>(n));
  // Both the link's slot and its target move. With that example, a link from 0 to 1 becomes one
  // from 1 to 2.
  for (int i = 0; i < n; ++i) next[static_cast<size_t>(moved[static_cast<size_t>(i)])] = to(m_next[i]);
  for (int i = 0; i < n; ++i) m_next[i] = next[static_cast<size_t>(i)];
}

// The sort must come first, as the base class walks the array in order. Other cache types are
// dispatched unsorted.
void OrderedDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  if (auto* ordered = dynamic_cast<OrderedPairCache*>(pairCache)) ordered->SortPairs();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
}

}  // namespace tov::physics_detail
