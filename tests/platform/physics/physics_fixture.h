#pragma once
// Scenes of boxes for the physics tests: a floor whose top is at y = 0, and objects with a
// collider and, optionally, a rigid body.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace tov::testing {

enum class Body { None, Dynamic, Floating, Kinematic };  // Floating: dynamic, no gravity

/// Logs every trigger report its object gets as "<object> <kind> <other object>".
class ReportLog : public Component {
  TOV_COMPONENT(ReportLog)
  std::vector<std::string>* log = nullptr;
  /// Runs after logging, with the kind ("enter", "stay", "exit").
  std::function<void(const std::string& kind, Collider& other)> then;
  void OnTriggerEnter(Collider& c) override { Add("enter", c); }
  void OnTriggerStay(Collider& c) override { Add("stay", c); }
  void OnTriggerExit(Collider& c) override { Add("exit", c); }

 private:
  void Add(const std::string& kind, Collider& c) {
    if (log) log->push_back(gameObject()->name + " " + kind + " " + c.gameObject()->name);
    if (then) then(kind, c);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kStep = Engine::kFixedStep;

  GameObject* Floor(Scene& s) {
    GameObject* floor = s.CreateObject("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(BoxColliderDef{.size = {20, 1, 20}});
    return floor;
  }

  /// A unit box at `pos` with a report log.
  GameObject* Box(Scene& s, const std::string& name, Vec3 pos, Body body, bool trigger = false) {
    GameObject* o = s.CreateObject(name);
    o->SetPosition(pos);
    o->AddComponent<BoxCollider>(BoxColliderDef{.isTrigger = trigger});
    AddBody(o, body);
    o->AddComponent<ReportLog>()->log = &log;
    return o;
  }

  static void AddBody(GameObject* o, Body body) {
    if (body == Body::Dynamic) o->AddComponent<Rigidbody>();
    if (body == Body::Floating) o->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    if (body == Body::Kinematic) o->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
  }

  /// Runs exactly n physics steps (frames of one step each).
  void Steps(int n) { RunFrames(n, kStep); }

  /// The log since the last call.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
};

}  // namespace tov::testing
