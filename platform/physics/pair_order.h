#pragma once
// Bullet's pieces that keep a step independent of where things lie in memory and of what
// the world held before. Bullet's broadphase tree reorders its nodes by their addresses and
// keeps its shape from scene to scene, so it finds contact pairs in an order that differs
// between builds (a sanitizer's allocator) and between a level played first and the same
// level played again; the pairs' order decides the order contacts are solved in, and so
// where a heap comes to rest. These put the pairs in the order of the objects' creation
// before each step uses them.
//
//   OrderedPairCache pairs;
//   btDbvtBroadphase broadphase(&pairs);
//   OrderedDispatcher dispatcher(&config);
#include <btBulletDynamicsCommon.h>

namespace tov::physics_detail {

/// Bullet's hashed pair cache that can sort its pairs by their proxies' ids in place,
/// keeping each pair's collision algorithm (and so its contact points) as it is.
class OrderedPairCache : public btHashedOverlappingPairCache {
 public:
  void SortPairs();
};

/// Sorts the pairs of an OrderedPairCache before dispatching them, so manifolds are made,
/// islands joined and contacts solved in the order of the objects' ids.
class OrderedDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
};

}  // namespace tov::physics_detail
