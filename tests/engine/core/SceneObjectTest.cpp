/*
 * Drives scene objects through headless frames and checks when component callbacks run, how
 * activity, lookups and transforms pass through the hierarchy, and what survives destruction or a
 * scene load. Recorder components write tagged entries to the shared gEvents list, which tests
 * compare after a step or a change. Creation, activation and transform changes act at once, while
 * Destroy and LoadScene take effect only at the end of a frame, so those tests call StepFrame
 * before looking at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
std::vector<std::string> gEvents;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { gEvents.push_back(tag_ + ":Awake"); }
    void OnEnable() override { gEvents.push_back(tag_ + ":OnEnable"); }
    void Start() override { gEvents.push_back(tag_ + ":Start"); }
    void Update() override { gEvents.push_back(tag_ + ":Update"); }
    void LateUpdate() override { gEvents.push_back(tag_ + ":LateUpdate"); }
    void OnDisable() override { gEvents.push_back(tag_ + ":OnDisable"); }
    void OnDestroy() override { gEvents.push_back(tag_ + ":OnDestroy"); }

private:
    std::string tag_;
};

// Has no behaviour of its own; it gives lookups and weak references a type to find.
class Marker : public Component {};

class SceneObjectTest : public ::testing::Test {
protected:
    // The list is global and outlives each fixture, so entries from the previous test have to go
    // first.
    void SetUp() override { gEvents.clear(); }
    HeadlessHost host;
};

using Events = std::vector<std::string>;
}  // namespace

TEST_F(SceneObjectTest, LifecycleRunsInOrderAcrossFrames) {
    auto& obj = SceneObject::Create("A");
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
    // just before the first Update.
    obj.AddComponent<Recorder>("a");
    EXPECT_EQ(gEvents, (Events{"a:Awake", "a:OnEnable"}));
    host.StepFrame();
    EXPECT_EQ(gEvents, (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    gEvents.clear();
    SceneObject::Destroy(&obj);
    EXPECT_TRUE(gEvents.empty()) << "destruction is deferred to the end of the frame";
    // An object marked for destruction still gets this whole frame's updates before OnDisable and
    // OnDestroy.
    host.StepFrame();
    EXPECT_EQ(gEvents, (Events{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneObjectTest, InactiveObjectAwakesOnFirstActivationOnly) {
    auto& obj = SceneObject::Create("A");
    obj.SetActive(false);
    // Added to an inactive object, the component gets no callback at all, not even Awake, until
    // the first activation.
    obj.AddComponent<Recorder>("a");
    host.StepFrame();
    EXPECT_TRUE(gEvents.empty());
    obj.SetActive(true);
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(gEvents, (Events{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
}

TEST_F(SceneObjectTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    auto& obj = SceneObject::Create("A");
    auto& rec = obj.AddComponent<Recorder>("a");
    // Disabled before its first frame, the component is still owed its Start, which then runs in
    // the frame after it is enabled.
    rec.SetEnabled(false);
    gEvents.clear();
    host.StepFrames(2);
    EXPECT_TRUE(gEvents.empty());
    rec.SetEnabled(true);
    host.StepFrame();
    EXPECT_EQ(gEvents, (Events{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(SceneObjectTest, ActivationCascadesButRespectsChildsOwnFlag) {
    auto& parent = SceneObject::Create("P");
    auto& childOn = SceneObject::Create("on", &parent);
    auto& childOff = SceneObject::Create("off", &parent);
    childOff.SetActive(false);
    // Only the parent's flag changes: a child's ActiveSelf is its own setting, and
    // ActiveInHierarchy also needs its ancestors to be active.
    parent.SetActive(false);
    EXPECT_FALSE(childOn.ActiveInHierarchy());
    EXPECT_TRUE(childOn.ActiveSelf());
    parent.SetActive(true);
    EXPECT_TRUE(childOn.ActiveInHierarchy());
    EXPECT_FALSE(childOff.ActiveInHierarchy());
}

TEST_F(SceneObjectTest, WeakReferenceReportsDestroyedObjectAndComponent) {
    auto& obj = SceneObject::Create("A");
    auto& child = SceneObject::Create("child", &obj);
    WeakRef<SceneObject> objRef(obj), childRef(child);
    WeakRef<Marker> markerRef(child.AddComponent<Marker>());
    // Only the root is destroyed here, yet the child and the child's component must go with it.
    SceneObject::Destroy(&obj);
    EXPECT_TRUE(objRef) << "still there until the end of the frame";
    host.StepFrame();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(SceneObjectTest, DestroyedComponentLeavesItsObject) {
    auto& obj = SceneObject::Create("A");
    auto& rec = obj.AddComponent<Recorder>("a");
    Component::Destroy(&rec);
    host.StepFrame();
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(gEvents.back(), "a:OnDestroy");
}

TEST_F(SceneObjectTest, FindsComponentsInChildrenAndParents) {
    auto& root = SceneObject::Create("root");
    auto& mid = SceneObject::Create("mid", &root);
    auto& leaf = SceneObject::Create("leaf", &mid);
    auto& m = leaf.AddComponent<Marker>();
    auto& top = root.AddComponent<Recorder>("r");
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &top);
    // The leaf's own flag stays on, but an inactive ancestor hides it from searches unless true is
    // passed.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 1u);
}

TEST_F(SceneObjectTest, WorldTransformFollowsParentRotationAndScale) {
    auto& parent = SceneObject::Create("P");
    parent.transform.SetLocalPosition({10, 0, 0});
    parent.transform.SetLocalRotationZ(90);
    parent.transform.SetLocalScale({2, 2, 1});
    auto& child = SceneObject::Create("C", &parent);
    // Scaled by 2 to (2, 0), turned by 90 to (0, 2), then moved by the parent to (10, 2).
    child.transform.SetLocalPosition({1, 0, 0});
    Vector3 p = child.transform.Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // Setting a world position runs the same chain backwards, here to a local (0, 5).
    child.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform.Position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform.Position().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(child.transform.RotationZ(), 90);
}

// Drawn mirror-then-rotate, a child of a mirrored parent must turn the other way to stay attached:
// an arm raised to the right of a figure is raised to the left of its mirror image.
TEST_F(SceneObjectTest, MirroredParentTurnsItsChildrensRotationTheOtherWay) {
    auto& parent = SceneObject::Create("P");
    parent.transform.SetLocalRotationZ(10);
    parent.transform.SetLocalScale({-2, 2, 1});
    auto& child = SceneObject::Create("C", &parent);
    child.transform.SetLocalRotationZ(30);
    // The mirror turns the child's 30 into -30, and 10 - 30 = -20.
    EXPECT_FLOAT_EQ(child.transform.RotationZ(), -20);
    // The point one unit along the child's own x axis, seen through the world rotation and the
    // mirrored scale, lands where the transform chain puts it.
    auto& tip = SceneObject::Create("T", &child);
    tip.transform.SetLocalPosition({1, 0, 0});
    float r = child.transform.RotationZ() * kDegToRad;
    Vector3 drawn{-2 * std::cos(r), -2 * std::sin(r), 0};  // flipped x, then rotated
    EXPECT_NEAR(tip.transform.Position().x, drawn.x, 1e-5);
    EXPECT_NEAR(tip.transform.Position().y, drawn.y, 1e-5);
    // Solved backwards for the mirrored parent: local = 10 - 45 = -35.
    child.transform.SetRotationZ(45);
    EXPECT_FLOAT_EQ(child.transform.RotationZ(), 45);
    EXPECT_FLOAT_EQ(child.transform.LocalRotationZ(), -35);
}

TEST_F(SceneObjectTest, SceneLoadReplacesSceneButKeepsPersistentObjects) {
    SceneManager::RegisterScene(
        "First", [](Scene& s) { s.CreateObject("one").AddComponent<Recorder>("one"); });
    SceneManager::RegisterScene("Second", [](Scene& s) { s.CreateObject("two"); });
    SceneManager::LoadSceneNow("First");
    auto& keeper = SceneObject::Create("keeper");
    // Without this the keeper would go with the First scene when it is replaced.
    SceneManager::DontDestroyOnLoad(keeper);
    WeakRef<SceneObject> keep(keeper);
    gEvents.clear();
    // Only a request, unlike LoadSceneNow above, which switches at once.
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First") << "loads at the end of the frame";
    host.StepFrame();
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Second");
    EXPECT_NE(SceneManager::ActiveScene().FindRoot("two"), nullptr);
    EXPECT_TRUE(keep);
    EXPECT_EQ(gEvents.back(), "one:OnDestroy");
}

TEST_F(SceneObjectTest, ResourcesInstantiateBuildsFreshTrees) {
    Resources::Register("SelfAdsUI",
                        [](SceneObject& root) { SceneObject::Create("Banner", &root); });
    SceneObject* a = Resources::Instantiate("SelfAdsUI");
    // Each call runs the registered builder on a new root object, so a and b are separate trees;
    // an unregistered name gives null.
    SceneObject* b = Resources::Instantiate("SelfAdsUI");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->FindChild("Banner"), nullptr);
    EXPECT_EQ(Resources::Instantiate("Missing"), nullptr);
}
