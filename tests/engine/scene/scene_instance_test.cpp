// Scenes composed from parts: an entry `instance: path` puts the one object of
// another content file in its place, with its own name, pose, overrides,
// added components and children. References of the instanced file resolve in
// that file first, then in the files around it; the outer file's go through instances.
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {
// A field whose loading writes `text` into `file` (absolute), while the load
// that reads it goes on.
struct FileRewrite {};
}  // namespace
}  // namespace rh_test

// A specialization of an engine template cannot be declared inside rh_test, which is why the
// namespaces close before it and open again after it. It has to stand ahead of Rewriter, whose
// reflect registers a field of this type.
template <>
struct engine::Codec<rh_test::FileRewrite> {
  // The write is a side effect of reading the field: the value itself is left untouched, and both
  // keys of the node are used as plain text.
  static void load(const YAML::Node& n, rh_test::FileRewrite&, LoadContext&) {
    // The stream is a temporary that replaces the file's content and closes at the end of the
    // statement, so the new text is complete on disk before the load goes on to the next entry.
    std::ofstream(n["file"].Scalar()) << n["text"].Scalar();
  }
  // There is no state to save, so the field is dumped as a null node.
  static void dump(YAML::Node& out, const rh_test::FileRewrite&, DumpContext&) { out = YAML::Node(); }
  // Copying a component must not write the file a second time; only load does that.
  static void copy(rh_test::FileRewrite&, const rh_test::FileRewrite&, CopyContext&) {}
  // The struct is empty, so no address can be found in it: the answer is false and the string
  // stays as it was.
  static bool locate(const rh_test::FileRewrite&, const void*, std::string&) { return false; }
};

namespace rh_test {
namespace {

// Lets a scene change a file at a chosen point of its own load: the write happens when the entry
// that holds this component is read.
class Rewriter : public engine::Component {
 public:
  FileRewrite rewrite;
  static void reflect(engine::TypeBuilder<Rewriter>& t) { t.field<&Rewriter::rewrite>("rewrite"); }
};

using engine::GameObject;
using engine::Vec3;

// A lamp whose references name its own root, by path and by id.
constexpr const char* kLamp = R"(
object:
  name: Lamp
  id: self
  position: [0, 3, 0]
  components:
    - {type: Marker, id: 1}
    - {type: Marker, id: 2}
  children:
    - name: Bulb
      components:
        - type: Recorder
          label: dim
          target: Lamp
          peer: Lamp/Bulb
          lights: ["#self", Lamp/Bulb]
          on_press: {target: Lamp/Bulb, component: Recorder, op: Ping}
)";

// Two lamps, the second one brighter, and a sign that names a bulb inside it.
constexpr const char* kStreet = R"(
object:
  name: Street
  children:
    - instance: parts/lamp.yaml
      name: LampA
    - instance: parts/lamp.yaml
      name: LampB
      position: [10, 0, 0]
      overrides:
        - path: Bulb
          components:
            - {type: Recorder, label: bright}
    - name: Sign
      components:
        - {type: Recorder, target: Street/LampB/Bulb}
)";

// A shelf with one slot of the two it needs, until someone fills it.
constexpr const char* kShelf = R"(
object:
  name: Cupboard
  components:
    - {type: Shelf, slots: [Cupboard]}
)";

// A switch that names what it works from the scene that places it: no
// object of its own file is called Shed or Porch.
constexpr const char* kSwitch = R"(
object:
  name: Switch
  components:
    - type: Recorder
      target: Shed
      lights: [Porch/Bulb]
      on_press: {target: Shed, component: Recorder, op: Ping}
)";

// A resource that is an instance.
constexpr const char* kPost = R"(
object: {instance: parts/lamp.yaml, name: Post}
)";

// Writes the shared parts to disk before each test, so a scene given as text can instance them by
// their path from the content root.
class Instancing : public testing::Test {
 protected:
  void SetUp() override {
    // The name must be registered before a scene that says `type: Rewriter` is loaded.
    engine::register_component<Rewriter>("Rewriter");
    folder.write("parts/lamp.yaml", kLamp);
    folder.write("parts/street.yaml", kStreet);
    folder.write("parts/shelf.yaml", kShelf);
    folder.write("parts/switch.yaml", kSwitch);
    // load_resource("Post") is expected to find this file. Its `instance: parts/lamp.yaml` counts
    // from the content root, not from the resources folder.
    folder.write("resources/Post.yaml", kPost);
  }
  // Loads the scene; fails the test on any error logged.
  void load(const std::string& scene) {
    folder.load_scene(w.world, scene);
    // front() is evaluated only when the expectation fails, and then there is at least one error.
    // The test continues after a failure here, so its later checks still report.
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
  }
  TestWorld w;
  ContentFolder folder;
};

// `lamp` is the path of the lamp from a root object, such as "Town/LampB". This finds nothing
// useful once an override has renamed the Bulb.
Recorder& bulb(TestWorld& w, const std::string& lamp) { return w.recorder(lamp + "/Bulb"); }

bool same_rotation(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

// ---------------------------------------------------------------------------

struct InstanceCase {
  std::string name;
  std::string scene;
  // The world comes in as an argument because the cases are built when gtest registers the tests,
  // before any fixture exists. An ASSERT in here leaves only the function, which is the last step
  // of the test.
  std::function<void(TestWorld&)> check;  // EXPECTs on the loaded world
};
void PrintTo(const InstanceCase& c, std::ostream* out) { *out << c.name; }

// Adding the parameter through WithParamInterface keeps Instancing free of it, so the plain TEST_F
// tests at the end can share the same files and helpers.
class InstanceLoads : public Instancing, public testing::WithParamInterface<InstanceCase> {};

TEST_P(InstanceLoads, AsItsEntrySays) {
  // load already fails the test on a logged error, so the checks of the cases look only at the
  // resulting objects.
  load(GetParam().scene);
  GetParam().check(w);
}

// Every path in the checks uses the names the scene gives, while the references in the parts keep
// using the names of their own files. Many cases rename the root on purpose, to keep these two
// views apart.
INSTANTIATE_TEST_SUITE_P(
    Scene, InstanceLoads,
    testing::Values(
        InstanceCase{"TakesTheNameAndPoseOfTheFilesRoot", R"(
objects:
  - instance: parts/lamp.yaml
)",
                     [](TestWorld& w) {
                       // The entry gives neither name nor position, so both come from the root in
                       // the lamp's file.
                       EXPECT_EQ(w.object("Lamp").local_position(), Vec3(0.f, 3.f, 0.f));
                       EXPECT_EQ(bulb(w, "Lamp").label, "dim");
                     }},
        InstanceCase{"PlacedWithItsOwnNameAndPose", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: [2, 2, 2]
)",
                     [](TestWorld& w) {
                       const GameObject& porch = w.object("Porch");
                       EXPECT_EQ(porch.local_position(), Vec3(1.f, 2.f, 3.f));
                       // The entry gives Euler angles in degrees. The comparison goes through
                       // same_rotation because equal rotations may differ in sign or by rounding.
                       EXPECT_TRUE(same_rotation(porch.local_rotation(), engine::quat_from_euler_deg(Vec3(0, 90, 0))));
                       EXPECT_EQ(porch.local_scale(), Vec3(2.f));
                       // The entry's name replaces the one in the file, so no object is left at
                       // the root under the old name.
                       EXPECT_EQ(w.world.find("Lamp"), nullptr);
                     }},
        InstanceCase{"WithItsOwnTagFlagsAndKeep", R"(
objects:
  - {instance: parts/lamp.yaml, name: Porch, tag: Light, active: false, keep: true}
)",
                     [](TestWorld& w) {
                       const GameObject& porch = w.object("Porch");
                       EXPECT_EQ(porch.tag(), "Light");
                       EXPECT_FALSE(porch.active_self());
                       EXPECT_TRUE(porch.keep_across_loads());
                       // The Bulb is not switched off itself: it is not live because the flag of
                       // the entry turned off the lamp above it.
                       EXPECT_FALSE(bulb(w, "Porch").is_live());
                     }},
        InstanceCase{"NestedTwoDeep", R"(
objects:
  - name: Levels
    children:
      - {instance: parts/street.yaml, name: Town, position: [0, 0, 100]}
)",
                     [](TestWorld& w) {
                       // LampB's own position replaces the lamp file's [0, 3, 0].
                       EXPECT_LT(glm::distance(w.object("Levels/Town/LampB/Bulb").position(), Vec3(10.f, 0.f, 100.f)),
                                 1e-4f);
                       // The override sits in the street's file and reaches LampB alone. LampA,
                       // made from the same lamp file, keeps the label `dim`, so an override must
                       // not change what the instances share.
                       EXPECT_EQ(bulb(w, "Levels/Town/LampB").label, "bright");
                       EXPECT_EQ(bulb(w, "Levels/Town/LampA").label, "dim");
                     }},
        InstanceCase{"AReferenceItsFileCannotResolveIsTheOuterFiles", R"(
objects:
  - {name: Shed, components: [{type: Recorder}]}
  - {instance: parts/lamp.yaml, name: Porch}
  - name: Garden
    children:
      - instance: parts/switch.yaml
)",
                     [](TestWorld& w) {
                       // The switch's file has no Shed or Porch, so its references are looked up
                       // in the scene around it. They count from the scene's root objects,
                       // although the switch itself hangs below Garden.
                       const Recorder& r = w.recorder("Garden/Switch");
                       EXPECT_EQ(r.target.get(), &w.object("Shed"));
                       ASSERT_EQ(r.lights.size(), 1u);
                       // The borrowed lookup also passes through another instance: Bulb comes from
                       // the lamp's file, not from the scene.
                       EXPECT_EQ(r.lights[0].get(), &w.object("Porch/Bulb"));
                       EXPECT_EQ(r.on_press.target.get(), &w.object("Shed"));
                     }},
        InstanceCase{"InternalReferencesLandInTheirOwnInstanceWhateverItsName", R"(
objects:
  - {name: Lamp}
  - {instance: parts/lamp.yaml, name: A}
  - {instance: parts/lamp.yaml, name: B}
)",
                     [](TestWorld& w) {
                       // Making each name a std::string is what allows `lamp + "/Bulb"` below. The
                       // scene also has a plain object called Lamp, which a lookup starting in the
                       // outer file would wrongly pick.
                       for (const std::string lamp : {"A", "B"}) {
                         const Recorder& r = bulb(w, lamp);
                         // `target: Lamp` in the lamp's file means the root of that copy, although
                         // the copy is now called A or B.
                         EXPECT_EQ(r.target.get(), &w.object(lamp)) << lamp;
                         // `peer` refers to a component, so the path `Lamp/Bulb` ends at the
                         // Recorder on that object, which is this one.
                         EXPECT_EQ(r.peer.get(), &r) << lamp;
                         ASSERT_EQ(r.lights.size(), 2u);
                         // This entry is written `#self`. Both copies carry that id, and each has
                         // to find its own.
                         EXPECT_EQ(r.lights[0].get(), &w.object(lamp)) << lamp;
                         EXPECT_EQ(r.lights[1].get(), &w.object(lamp + "/Bulb")) << lamp;
                         EXPECT_EQ(r.on_press.target.get(), &w.object(lamp + "/Bulb")) << lamp;
                       }
                     }},
        InstanceCase{"ReferenceOfAnInstancedFileGoesThroughTheInstancesItHolds", R"(
objects:
  - {instance: parts/street.yaml, name: Town}
)",
                     [](TestWorld& w) {
                       // The file says `Street/LampB/Bulb`. Street is still the name of its root
                       // from inside, though the scene calls it Town, and the rest of the path
                       // enters an instance the street itself holds.
                       EXPECT_EQ(w.recorder("Town/Sign").target.get(), &w.object("Town/LampB/Bulb"));
                     }},
        InstanceCase{"OverridesOfObjectKeys", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    overrides:
      - path: Bulb
        name: Glow
        tag: Light
        active: false
        position: [0, 1, 0]
        rotation: [90, 0, 0]
        scale: [3, 3, 3]
      - tag: Fixture
)",
                     [](TestWorld& w) {
                       // The override finds the object by its name in the file, Bulb, and gives it
                       // a new one in the same step; from then on the scene knows it as Glow.
                       const GameObject& glow = w.object("Porch/Glow");
                       EXPECT_EQ(glow.tag(), "Light");
                       EXPECT_FALSE(glow.active_self());
                       EXPECT_EQ(glow.local_position(), Vec3(0.f, 1.f, 0.f));
                       EXPECT_TRUE(same_rotation(glow.local_rotation(), engine::quat_from_euler_deg(Vec3(90, 0, 0))));
                       EXPECT_EQ(glow.local_scale(), Vec3(3.f));
                       // An override without a path applies to the root of the instance.
                       EXPECT_EQ(w.object("Porch").tag(), "Fixture");
                     }},
        InstanceCase{"OverridesOfComponentFieldsLeaveTheOthersAsTheFileSays", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    overrides:
      - path: Bulb
        components:
          - {type: Recorder, count: 5, label: bright, enabled: false}
)",
                     [](TestWorld& w) {
                       const Recorder& r = bulb(w, "Porch");
                       EXPECT_EQ(r.count, 5);
                       EXPECT_EQ(r.label, "bright");
                       EXPECT_FALSE(r.enabled());
                       // The override does not name `target`, so the reference from the file
                       // survives and still leads to the root of this instance.
                       EXPECT_EQ(r.target.get(), &w.object("Porch"));
                     }},
        InstanceCase{"OverriddenReferencesResolveInTheOuterFile", R"(
objects:
  - {name: Lamp}
  - instance: parts/lamp.yaml
    name: Porch
    overrides:
      - path: Bulb
        components:
          - {type: Recorder, target: Lamp, lights: [Porch, "#shed"]}
  - {name: Shed, id: shed}
)",
                     [](TestWorld& w) {
                       // The word Lamp has two meanings here: in the lamp's file it is the
                       // instance's own root, but in an override written by the scene it is the
                       // scene's object of that name.
                       const Recorder& r = bulb(w, "Porch");
                       EXPECT_EQ(r.target.get(), w.world.roots()[0]);  // the outer Lamp
                       ASSERT_EQ(r.lights.size(), 2u);
                       EXPECT_EQ(r.lights[0].get(), &w.object("Porch"));
                       // Shed stands after the instance in the scene, so the reference can be
                       // resolved only once the later entries exist.
                       EXPECT_EQ(r.lights[1].get(), &w.object("Shed"));
                       EXPECT_EQ(r.peer.get(), &r);  // not overridden: still the file's own
                     }},
        // The first override's references into the list it set must not be
        // written once the second has replaced that list (ASan sees it).
        InstanceCase{"LaterOverrideOfTheSameFieldWins", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    overrides:
      - path: Bulb
        components: [{type: Recorder, lights: [Shed]}]
      - path: Bulb
        components: [{type: Recorder, lights: [Porch, Porch, Porch]}]
  - {name: Shed}
)",
                     [](TestWorld& w) {
                       const Recorder& r = bulb(w, "Porch");
                       // The last list replaces the earlier ones as a whole. If overrides were
                       // appended, the count would be 2 from the file, 1 and 3, thus 6.
                       ASSERT_EQ(r.lights.size(), 3u);
                       for (const auto& light : r.lights) EXPECT_EQ(light.get(), &w.object("Porch"));
                     }},
        InstanceCase{"OuterOverrideWinsOverTheNestedFilesOwn", R"(
objects:
  - instance: parts/street.yaml
    name: Town
    overrides:
      - path: LampB/Bulb
        components: [{type: Recorder, label: brightest}]
)",
                     [](TestWorld& w) { EXPECT_EQ(bulb(w, "Town/LampB").label, "brightest"); }},
        InstanceCase{"OverrideOfTheSecondComponentOfAType", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    overrides:
      - components: [{type: Marker, index: 1, id: 7}]
)",
                     [](TestWorld& w) {
                       const auto& components = w.object("Porch").components();
                       // The static_casts below are unchecked: they rely on the root holding just
                       // the two Markers of its file. A third component would mean the override
                       // had added one instead of changing one.
                       ASSERT_EQ(components.size(), 2u);
                       EXPECT_EQ(static_cast<const Marker&>(*components[0]).id, 1);
                       // Indexes start at 0 among components of the same type, so `index: 1` is
                       // the second Marker. Its id goes from 2 to 7, while the first keeps 1.
                       EXPECT_EQ(static_cast<const Marker&>(*components[1]).id, 7);
                     }},
        InstanceCase{"AddedComponentsAndAppendedChildren", R"(
objects:
  - instance: parts/lamp.yaml
    name: Porch
    components:
      - {type: Recorder, label: added, target: Porch/Spare/Bulb}
    children:
      - {name: Moth}
      - {instance: parts/lamp.yaml, name: Spare}
)",
                     [](TestWorld& w) {
                       const GameObject& porch = w.object("Porch");
                       // Two Markers come from the file and one Recorder from the entry.
                       // `components` directly on an entry adds, whereas `components` under
                       // `overrides` changes what is there.
                       ASSERT_EQ(porch.components().size(), 3u);
                       EXPECT_EQ(w.recorder("Porch").label, "added");
                       std::vector<std::string> children;
                       for (const GameObject* c : porch.children()) children.push_back(c->name());
                       // The children of the file come first, then those of the entry in the order
                       // written.
                       EXPECT_EQ(children, (std::vector<std::string>{"Bulb", "Moth", "Spare"}));
                       // An added component belongs to the scene, so its path starts at the outer
                       // name Porch. It reaches Spare, which the same entry appends.
                       EXPECT_EQ(w.recorder("Porch").target.get(), &w.object("Porch/Spare/Bulb"));
                       // The lamp inside the lamp still resolves `Lamp` to its own root, Spare,
                       // and not to the Porch around it.
                       EXPECT_EQ(bulb(w, "Porch/Spare").target.get(), &w.object("Porch/Spare"));
                     }},
        InstanceCase{"OuterReferencesGoThroughInstanceBoundaries", R"(
objects:
  - name: Levels
    children:
      - {instance: parts/street.yaml, name: Town}
  - name: Watcher
    components:
      - type: Recorder
        target: Levels/Town/LampA/Bulb
        peer: Levels/Town/Sign
        on_press: {target: Levels/Town/LampB/Bulb, component: Recorder, op: Ping}
)",
                     [](TestWorld& w) {
                       const Recorder& watcher = w.recorder("Watcher");
                       // The path crosses two boundaries: Town is an instance of the street, and
                       // LampA within it an instance of the lamp.
                       EXPECT_EQ(watcher.target.get(), &w.object("Levels/Town/LampA/Bulb"));
                       EXPECT_EQ(watcher.peer.get(), &w.recorder("Levels/Town/Sign"));
                       EXPECT_EQ(watcher.on_press.target.get(), &w.object("Levels/Town/LampB/Bulb"));
                     }},
        InstanceCase{"IdOfAnInstanceIsTheOuterFiles", R"(
objects:
  - {instance: parts/lamp.yaml, name: Porch, id: porch}
  - {name: Watcher, components: [{type: Recorder, target: "#porch"}]}
)",
                     [](TestWorld& w) { EXPECT_EQ(w.recorder("Watcher").target.get(), &w.object("Porch")); }},
        InstanceCase{"ListSizesAreCheckedAfterOverrides", R"(
objects:
  - instance: parts/shelf.yaml
    overrides:
      - components: [{type: Shelf, slots: [Cupboard, Cupboard]}]
)",
                     [](TestWorld& w) { EXPECT_EQ(w.object("Cupboard").get_component<Shelf>()->slots.size(), 2u); }},
        InstanceCase{"AResourceMayBeAnInstance", "objects: []\n",
                     [](TestWorld& w) {
                       GameObject* post = w.world.load_resource("Post");
                       // An ASSERT, because the pointer is dereferenced from here on.
                       ASSERT_NE(post, nullptr);
                       EXPECT_TRUE(post->is_prototype());
                       GameObject& copy = w.world.instantiate(*post);
                       EXPECT_EQ(copy.name(), "Post");
                       // In the file this target is the lamp's root. After copying it must be the
                       // root of the copy; a reference still pointing at the prototype would fail
                       // here.
                       EXPECT_EQ(copy.find_child("Bulb")->get_component<Recorder>()->target.get(), &copy);
                     }}),
    CaseName{});

// ---------------------------------------------------------------------------

TEST_F(Instancing, TheWholeComposedSceneIsCreatedThenWakesInFileOrderThenEnables) {
  load(R"(
objects:
  - {name: First, components: [{type: Recorder}]}
  - instance: parts/lamp.yaml
    name: Middle
    components: [{type: Recorder}]
    children: [{name: Tail, components: [{type: Recorder}]}]
  - {name: Last, components: [{type: Recorder}]}
)");
  // All objects wake before the first one is enabled. Within each round a parent comes before its
  // children, and the Bulb from the lamp's file before the Tail its entry appends, so parts and
  // additions follow one common order.
  EXPECT_EQ(w.take(), (Entries{"First:on_wake", "Middle:on_wake", "Bulb:on_wake", "Tail:on_wake", "Last:on_wake",
                               "First:on_enable", "Middle:on_enable", "Bulb:on_enable", "Tail:on_enable",
                               "Last:on_enable"}));
}

TEST_F(Instancing, APartInstancedManyTimesIsParsedOncePerLoadAndEachCopyKeepsItsOwnReferences) {
  // Halfway through the load the lamp's file changes on disk: the lamps
  // after that point are still made from the text parsed for the first one.
  const std::filesystem::path lamp_file = folder.root() / "parts/lamp.yaml";
  // The Editor entry goes in ahead of L100, so L0 to L99 are read before the file changes and L100
  // to L199 after it.
  constexpr int kLamps = 200;
  std::string scene = "objects:\n";
  for (int i = 0; i < kLamps; ++i) {
    // The single quotes keep the text one YAML string; without them its braces and colon would be
    // read as a nested map.
    if (i == kLamps / 2)
      scene += "  - {name: Editor, components: [{type: Rewriter, rewrite: {file: '" + lamp_file.string() +
               "', text: 'object: {name: Changed}'}}]}\n";
    scene += "  - {instance: parts/lamp.yaml, name: L" + std::to_string(i) + "}\n";
  }
  // This also fails if a lamp read after the change logs an error.
  load(scene);
  // canonical resolves links on the way to the folder, so the comparison does not depend on how
  // the path to it is spelled. Both files must exist at this point, and the rewritten one still
  // does.
  const std::vector<std::filesystem::path> expected{std::filesystem::canonical(folder.root() / "scenes/level.yaml"),
                                                    std::filesystem::canonical(lamp_file)};
  // The scene is listed first and the lamp a single time, although 200 entries ask for it.
  EXPECT_EQ(folder.library().files_read(), expected);
  for (int i = 0; i < kLamps; ++i) {
    const std::string lamp = "L" + std::to_string(i);
    // The text written halfway has no Bulb, so a lamp from L100 on that was made from it would
    // fail here. ASSERT stops at the first bad lamp rather than reporting up to 200.
    ASSERT_EQ(bulb(w, lamp).target.get(), &w.object(lamp)) << lamp;
  }

  // The next load parses the file again.
  ASSERT_TRUE(w.world.load_scene_now(0));
  // The file on disk now holds just `object: {name: Changed}`. The object is still found as L0,
  // because the entry's name wins over the one in the file.
  EXPECT_NE(w.world.find("L0"), nullptr);
  // The missing Bulb proves that the new text was read: a parse kept from the first load would
  // have brought it back.
  EXPECT_EQ(w.world.find("L0/Bulb"), nullptr);
}

}  // namespace
}  // namespace rh_test
