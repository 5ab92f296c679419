// tovarin-bench heap: a level's heap of bodies in a walled box, run through the whole engine
// (headless frames of 1/60 s), compared with the same heap stepped by Bullet alone.
//
//   tovarin-bench heap --objects N --frames F [--awake] [--seed S] [--triggers] [--repeat R]
//   tovarin-bench bullet --objects N --frames F [--awake] [--seed S] [--repeat R]
//
// --awake keeps every body awake in both runs, so each frame does the same work.
// --repeat runs each side R times (engine and Bullet alone taking turns) and reports the
// run with the lowest mean of each side: other work on the machine only ever adds time.
// --triggers adds the play scene's three triggers (a release zone without a body and two
// slots with kinematic bodies) to the engine run; Bullet alone has none.
// The Bullet-alone world mirrors the settings of platform/physics (world_build.cpp), so
// both runs compute the same poses: "same_result" checks that bit for bit.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_bullet.h"
#include "bench/runner.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"

namespace tov::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Per-frame time on this thread's CPU clock: time the thread spends descheduled by other
// work on the machine does not count, which keeps the two sides comparable.
double NowUs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// --- the heap, shared by both runs ---

enum class Kind { Box, Sphere, Cylinder };

struct Item {
  Kind kind;
  Vec3 position;
  Quat rotation;
};

struct Wall {
  Vec3 position;
  Vec3 size;
};

struct Heap {
  std::vector<Wall> walls;  // floor first
  std::vector<Item> items;
};

struct Options {
  int objects = 240;
  int frames = 600;
  bool awake = false;
  bool triggers = false;
  uint64_t seed = 1;
  int repeat = 3;
};

// Inside of the box: 6 along x, 10 along z, floor top at y = 0. Items of about 0.5 start on
// a jittered grid of 0.6 cells, layer above layer.
Heap MakeHeap(const Options& o) {
  constexpr int kAlongX = 9, kAlongZ = 16;
  const int layers = (o.objects + kAlongX * kAlongZ - 1) / (kAlongX * kAlongZ);
  const float wallHeight = std::max(4.0f, static_cast<float>(layers) * 0.6f + 2.0f);
  Heap heap;
  heap.walls = {{{0, -0.5f, 0}, {8, 1, 12}},
                {{-3.5f, wallHeight / 2, 0}, {1, wallHeight, 12}},
                {{3.5f, wallHeight / 2, 0}, {1, wallHeight, 12}},
                {{0, wallHeight / 2, -5.5f}, {8, wallHeight, 1}},
                {{0, wallHeight / 2, 5.5f}, {8, wallHeight, 1}}};
  Pcg32 rng(o.seed);
  for (int i = 0; i < o.objects; ++i) {
    int cell = i % (kAlongX * kAlongZ), layer = i / (kAlongX * kAlongZ);
    auto jitter = [&] { return (rng.Unit() - 0.5f) * 0.08f; };
    Vec3 p{-2.4f + 0.6f * static_cast<float>(cell % kAlongX) + jitter(), 0.5f + 0.6f * static_cast<float>(layer),
           -4.5f + 0.6f * static_cast<float>(cell / kAlongX) + jitter()};
    Quat r = Quat::Euler({rng.Unit() * 360, rng.Unit() * 360, rng.Unit() * 360}).Normalized();
    heap.items.push_back({static_cast<Kind>(rng.Range(0, 3)), p, r});
  }
  return heap;
}

uint64_t Mix(uint64_t h, float v) {
  v += 0.0f;  // one zero
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

uint64_t PoseHash(uint64_t h, Vec3 p, Quat q) {
  for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Mix(h, v);
  return h;
}

// Counts the reports a trigger's object gets, to show the triggers had work to do.
class ReportCounter : public Component {
  TOV_COMPONENT(ReportCounter)
  long* count = nullptr;
  void OnTriggerEnter(Collider&) override { ++*count; }
  void OnTriggerStay(Collider&) override { ++*count; }
  void OnTriggerExit(Collider&) override { ++*count; }
};

struct Result {
  FrameStats stats;
  long reports = 0;
  size_t awake = 0;
  uint64_t hash = 1469598103934665603ull;
};

// --- through the engine ---

// Leaves in `start` the start poses exactly as the engine's objects hold them (placing an
// object rounds its rotation), for Bullet alone.
Result RunEngine(const Options& o, const Heap& heap, Heap& start) {
  Random::InitState(o.seed);
  Engine engine;
  std::vector<GameObject*> items;
  long reports = 0;
  engine.RegisterScene("Heap", [&](Scene& s) {
    for (const Wall& w : heap.walls) {
      GameObject* wall = s.CreateObject("Wall");
      wall->SetPosition(w.position);
      wall->AddComponent<BoxCollider>(BoxColliderDef{.size = w.size});
    }
    if (o.triggers) {
      // The release zone over the match area, and the two slots beside each other.
      GameObject* zone = s.CreateObject("ReleaseZone");
      zone->SetPosition({0, 0.75f, -3.8f});
      zone->AddComponent<BoxCollider>(BoxColliderDef{.size = {6, 1.5f, 1.5f}, .isTrigger = true});
      zone->AddComponent<ReportCounter>()->count = &reports;
      for (float x : {-0.6f, 0.6f}) {
        GameObject* slot = s.CreateObject("Slot");
        slot->SetPosition({x, 0.5f, -4.7f});
        slot->AddComponent<BoxCollider>(BoxColliderDef{.size = {0.8f, 1, 0.6f}, .isTrigger = true});
        slot->AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
        slot->AddComponent<ReportCounter>()->count = &reports;
      }
    }
    GameObject* level = s.CreateObject("Level");
    for (const Item& it : heap.items) {
      GameObject* obj = s.CreateObject("Item", level);
      obj->tag = "PickAble";
      obj->layer = 9;
      obj->SetPosition(it.position);
      obj->SetRotation(it.rotation);
      if (it.kind == Kind::Box) obj->AddComponent<BoxCollider>(BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
      if (it.kind == Kind::Sphere) obj->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.25f});
      if (it.kind == Kind::Cylinder)
        obj->AddComponent<CylinderCollider>(CylinderColliderDef{.radius = 0.25f, .height = 0.5f});
      obj->AddComponent<Rigidbody>(RigidbodyDef{.sleepingAllowed = !o.awake});
      items.push_back(obj);
    }
  });
  engine.LoadSceneNow("Heap");
  start = heap;
  for (size_t i = 0; i < items.size(); ++i) {
    start.items[i].position = items[i]->position();
    start.items[i].rotation = items[i]->rotation();
  }
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(o.frames));
  for (int f = 0; f < o.frames; ++f) {
    double t0 = NowUs();
    engine.Frame(kFrame);
    samples.push_back(NowUs() - t0);
  }
  Result r;
  r.stats = Summarize(std::move(samples));
  r.awake = engine.Module<PhysicsWorld>().AwakeBodyCount();
  r.reports = reports;
  for (GameObject* obj : items) r.hash = PoseHash(r.hash, obj->position(), obj->rotation());
  return r;
}

// --- Bullet alone, with the engine's settings ---

Result RunBullet(const Options& o, const Heap& heap) {
  BareBulletWorld bare;
  for (const Wall& w : heap.walls)
    bare.AddStaticBox(btVector3(w.size.x * 0.5f, w.size.y * 0.5f, w.size.z * 0.5f), BarePose(w.position, Quat::Identity()));

  btCollisionShape* box = bare.MakeShape<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f));
  btCollisionShape* sphere = bare.MakeShape<btSphereShape>(0.25f);
  btCollisionShape* cylinder = bare.MakeShape<btCylinderShape>(btVector3(0.25f, 0.25f, 0.25f));
  for (const Item& it : heap.items) {
    btCollisionShape* shape = it.kind == Kind::Box ? box : it.kind == Kind::Sphere ? sphere : cylinder;
    btRigidBody* rb = bare.AddBody(shape, 1.0f, BarePose(it.position, it.rotation), 0, BareDamping(0.05f, Engine::kFixedStep), o.awake);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }

  // The engine's frame clock: one step per whole 0.02 s of accumulated game time.
  double accumulator = 0;
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(o.frames));
  for (int f = 0; f < o.frames; ++f) {
    double t0 = NowUs();
    accumulator += kFrame;
    while (accumulator >= Engine::kFixedStep - 1e-7) {
      accumulator -= Engine::kFixedStep;
      bare.Step(Engine::kFixedStep);
    }
    samples.push_back(NowUs() - t0);
  }
  Result r;
  r.stats = Summarize(std::move(samples));
  r.awake = bare.AwakeCount();
  for (auto& rb : bare.bodies()) {
    const btTransform& t = rb->getWorldTransform();
    btQuaternion q = t.getRotation();
    Vec3 p{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
    r.hash = PoseHash(r.hash, p, Quat{q.x(), q.y(), q.z(), q.w()}.Normalized());
  }
  return r;
}

bool ParseOptions(const std::vector<std::string>& args, Options& o) {
  try {
    o.objects = std::stoi(Option(args, "--objects", "240"));
    o.frames = std::stoi(Option(args, "--frames", "600"));
    o.seed = std::stoull(Option(args, "--seed", "1"));
    o.repeat = std::stoi(Option(args, "--repeat", "3"));
  } catch (const std::exception&) {
    std::fprintf(stderr, "tovarin-bench: --objects, --frames, --seed and --repeat take whole numbers\n");
    return false;
  }
  if (o.objects < 1 || o.frames < 1 || o.repeat < 1) {
    std::fprintf(stderr, "tovarin-bench: --objects, --frames and --repeat must be at least 1\n");
    return false;
  }
  o.awake = Flag(args, "--awake");
  o.triggers = Flag(args, "--triggers");
  return true;
}

void KeepFaster(Result& best, Result next, bool first) {
  if (first || next.stats.meanUs < best.stats.meanUs) best = next;
}

int HeapRun(const std::vector<std::string>& args) {
  Options o;
  if (!ParseOptions(args, o)) return 2;
  const Heap heap = MakeHeap(o);
  Heap start;
  Result engine, bullet;
  bool same = true;
  for (int i = 0; i < o.repeat; ++i) {
    Result e = RunEngine(o, heap, start);
    Result b = RunBullet(o, start);
    same = same && e.hash == b.hash;
    KeepFaster(engine, e, i == 0);
    KeepFaster(bullet, b, i == 0);
  }
  std::printf(
      "{\"run\":\"heap\",\"objects\":%d,\"frames\":%d,\"awake_mode\":%s,\"triggers\":%s,\"seed\":%llu,"
      "\"repeat\":%d,\"mean_us\":%.1f,\"p99_us\":%.1f,\"awake\":%zu,\"bullet_mean_us\":%.1f,"
      "\"bullet_p99_us\":%.1f,\"ratio\":%.3f,\"same_result\":%s,\"trigger_reports\":%ld,\"pose_hash\":\"%016llx\"}\n",
      o.objects, o.frames, o.awake ? "true" : "false", o.triggers ? "true" : "false",
      static_cast<unsigned long long>(o.seed), o.repeat, engine.stats.meanUs, engine.stats.p99Us, engine.awake,
      bullet.stats.meanUs, bullet.stats.p99Us, engine.stats.meanUs / bullet.stats.meanUs, same ? "true" : "false",
      engine.reports, static_cast<unsigned long long>(engine.hash));
  return 0;
}

int BulletRun(const std::vector<std::string>& args) {
  Options o;
  if (!ParseOptions(args, o)) return 2;
  const Heap heap = MakeHeap(o);
  Result bullet;
  for (int i = 0; i < o.repeat; ++i) KeepFaster(bullet, RunBullet(o, heap), i == 0);
  std::printf(
      "{\"run\":\"bullet\",\"objects\":%d,\"frames\":%d,\"awake_mode\":%s,\"seed\":%llu,\"repeat\":%d,"
      "\"mean_us\":%.1f,\"p99_us\":%.1f,\"awake\":%zu}\n",
      o.objects, o.frames, o.awake ? "true" : "false", static_cast<unsigned long long>(o.seed), o.repeat,
      bullet.stats.meanUs, bullet.stats.p99Us, bullet.awake);
  return 0;
}

}  // namespace

TOVARIN_BENCH_RUN("heap", HeapRun);
TOVARIN_BENCH_RUN("bullet", BulletRun);

}  // namespace tov::bench
