/*
 * Checks the JSON built from game objects and components, and the methods offered for calling. A
 * component names its fields and methods in Reflect; InspectObject and InspectFields turn the
 * fields into JSON, and ReflectedMethods returns callable entries. The fixture loads a small scene
 * in a headless host and then connects the references, so tests can compare against literal JSON
 * or destroy targets and look again. The number tests at the end need no host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/host/headless_host.h"
#include "platform/inspect/inspector.h"
#include "platform/ui/widgets.h"

namespace tov {
namespace {

using nlohmann::json;

// Holds a field of each kind that is shown in its own way: plain values, a vector, references to
// an object, a Text and another component, and a list of references.
class Probe : public Component {
  TOV_COMPONENT(Probe)

 public:
  int count = 3;
  float speed = 0.1f;
  std::string label = "hi";
  Vec3 target{1, 2.5f, -3};
  Ref<GameObject> door;
  Ref<Text> caption;
  Ref<Probe> buddy;
  std::vector<Ref<GameObject>> doors;
  // Not listed in Reflect and so absent from the expected JSON; a test reads it directly to see
  // that Add ran.
  int added = 0;

  void Add(int n) { added += n; }
  // The order of the Field calls is the order of the keys in the output, which a test below pins
  // down. Add is bound as a method and does not appear among the fields.
  void Reflect(Reflector& r) override {
    r.Field("count", count);
    r.Field("speed", speed);
    r.Field("label", label);
    r.Field("target", target);
    r.Field("door", door);
    r.Field("caption", caption);
    r.Field("buddy", buddy);
    r.Field("doors", doors);
    r.Bind("Add", this, &Probe::Add);
  }
};

// Rig (at x = 10) / Probe (local 1, 2, 3), with a Door (inactive, layer 5, two children)
// and a Label to refer to.
class InspectorTest : public ::testing::Test {
 protected:
  InspectorTest() {
    host.engine().RegisterScene("Inspect", [this](Scene& s) {
      GameObject* rig = s.CreateObject("Rig");
      rig->SetLocalPosition({10, 0, 0});
      GameObject* obj = s.CreateObject("Probe", rig);
      obj->tag = "PickAble";
      obj->layer = 9;
      obj->SetLocalPosition({1, 2, 3});
      obj->SetLocalScale({0.5f, 0.5f, 0.5f});
      s.CreateObject("Child", obj);
      probe = obj->AddComponent<Probe>();
      door = s.CreateObject("Door");
      door->layer = 5;
      s.CreateObject("Left", door);
      s.CreateObject("Right", door);
      door->SetActive(false);
      label = s.CreateObject("Label")->AddComponent<Text>();
      label->text = "LEVEL 3";
      other = s.CreateObject("Other")->AddComponent<Probe>();
    });
    host.engine().LoadSceneNow("Inspect");
    // Door, Label and Other are created after the Probe, so the references are set once the scene
    // is complete.
    probe->door = door;
    probe->caption = label;
    probe->buddy = other;
    probe->doors = {door, other->gameObject()};
  }

  // Going through text yields a plain json, whose objects compare equal in whatever order their
  // keys were written, so order is left to its own test.
  static json Plain(const InspectJson& j) { return json::parse(j.dump()); }

  HeadlessHost host;
  Probe* probe = nullptr;
  Probe* other = nullptr;
  GameObject* door = nullptr;
  Text* label = nullptr;
};

TEST_F(InspectorTest, ObjectShowsTransformChildrenAndComponentFields) {
  json doorRef = {{"path", "Door"}, {"active", false}, {"localPosition", {0, 0, 0}}, {"localScale", {1, 1, 1}},
                  {"layer", 5}, {"childCount", 2}};
  // The world position is Rig's 10 plus the local 1, so (11, 2, 3). An object reference shows as a
  // summary, a Text as its text, and another component as its type, path and enabled state.
  json expected = {
      {"path", "Rig/Probe"}, {"name", "Probe"}, {"tag", "PickAble"}, {"layer", 9},
      {"activeSelf", true}, {"activeInHierarchy", true},
      {"position", {11, 2, 3}}, {"localPosition", {1, 2, 3}},
      {"eulerAngles", {0, 0, 0}}, {"localEulerAngles", {0, 0, 0}}, {"localScale", {0.5, 0.5, 0.5}},
      {"children", {"Child"}},
      {"components",
       {{{"type", "Probe"},
         {"enabled", true},
         {"fields",
          {{"count", 3}, {"speed", 0.1}, {"label", "hi"}, {"target", {1, 2.5, -3}},
           {"door", doorRef},
           {"caption", "LEVEL 3"},
           {"buddy", {{"type", "Probe"}, {"path", "Other"}, {"enabled", true}}},
           {"doors", {doorRef, {{"path", "Other"}, {"active", true}, {"localPosition", {0, 0, 0}},
                                {"localScale", {1, 1, 1}}, {"layer", 0}, {"childCount", 0}}}}}}}}}};
  EXPECT_EQ(Plain(InspectObject(*probe->gameObject())), expected);
}

TEST_F(InspectorTest, FieldsKeepTheOrderReflectListsThem) {
  InspectJson fields = InspectFields(*probe);
  std::vector<std::string> keys;
  for (auto it = fields.begin(); it != fields.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"count", "speed", "label", "target", "door", "caption", "buddy", "doors"}));
}

TEST_F(InspectorTest, ReferencesToDestroyedTargetsShowAsNull) {
  Destroy(door);
  Destroy(label->gameObject());
  // Runs the frame that carries out both Destroy calls. The caption refers to a component, which
  // dies with its object.
  host.Frame();
  InspectJson fields = InspectFields(*probe);
  EXPECT_TRUE(fields["door"].is_null());
  EXPECT_TRUE(fields["caption"].is_null());
  EXPECT_TRUE(fields["doors"][0].is_null());
  // The dead entry stays in the list as null, so Other keeps index 1.
  EXPECT_EQ(fields["doors"][1]["path"], "Other");
}

TEST_F(InspectorTest, BoundMethodsAreListedAndCallable) {
  auto methods = ReflectedMethods(*probe);
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(methods[0].first, "Add");
  // Arguments come as a JSON array, one element for each parameter; 4 and then 2 add up to 6.
  methods[0].second(json::array({4}));
  methods[0].second(json::array({2}));
  EXPECT_EQ(probe->added, 6);
  EXPECT_THROW(methods[0].second(json::array({"four"})), json::type_error);
}

TEST(TidyNumber, RoundsToFloatPrecisionWritesWholeNumbersAndDropsNegativeZero) {
  // Widened to double, 0.1f is about 0.100000001490116; the tidied value must equal the double
  // written as 0.1.
  EXPECT_EQ(TidyNumber(static_cast<double>(0.1f)), 0.1);
  EXPECT_EQ(TidyNumber(static_cast<double>(0.12f)), 0.12);
  // A double is cut to float precision as well: eight digits are enough to name the float nearest
  // to a third.
  EXPECT_EQ(TidyNumber(1.0 / 3.0), 0.33333334);
  EXPECT_EQ(TidyNumber(-2.5), -2.5);
  // Looks at the sign bit because -0.0 == 0.0 holds, and a plain comparison would miss it.
  EXPECT_FALSE(std::signbit(TidyNumber(-0.0)));
  EXPECT_TRUE(std::isinf(TidyNumber(std::numeric_limits<double>::infinity())));
  // Tidying reaches into nested arrays, writes 2.0 as 2, and leaves the bool and the string alone.
  EXPECT_EQ(TidyJson(json{{"a", {static_cast<double>(0.7f), 2.0, true, "x"}}}).dump(), R"({"a":[0.7,2,true,"x"]})");
  EXPECT_EQ(Vec3Json({0, 1.5f, -0.0f}).dump(), "[0,1.5,0]");
  EXPECT_TRUE(NumberJson(1e30).is_number_float());  // too big to be a whole number exactly
}

}  // namespace
}  // namespace tov
