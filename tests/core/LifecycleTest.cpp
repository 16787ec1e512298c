/*
 * Checks the order in which components receive their lifecycle steps, from waking in a load or on
 * activation to the end of the world. Small components append a line to one shared log at each
 * step, and the tests compare the whole log, so a step that is missing, repeated or out of place
 * fails alike. Loads are bracketed by BeginLoad and EndLoad, while Start, Update and pending
 * destruction happen only when the world is stepped. Outside a load, a component added to an
 * active object awakes at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/WorldFixture.h"

namespace waymark::test {
namespace {

// Shared by all recorders of every test, so it must be cleared before a test compares it.
std::vector<std::string> gEvents;

// Records every lifecycle step it receives as "name:Step".
class Recorder : public Component {
public:
    void Awake() override {
        gEvents.push_back(object().name() + ":Awake");
        // Asks for destruction while the object is still waking, after the line is logged, so the
        // test sees Awake and then whatever is held back.
        if (destroySelfInAwake) world().Destroy(object());
    }
    void OnEnable() override { gEvents.push_back(object().name() + ":OnEnable"); }
    void Start() override { gEvents.push_back(object().name() + ":Start"); }
    void Update() override { gEvents.push_back(object().name() + ":Update"); }
    void OnDisable() override { gEvents.push_back(object().name() + ":OnDisable"); }
    void OnDestroy() override { gEvents.push_back(object().name() + ":OnDestroy"); }
    bool destroySelfInAwake = false;
};

WAYMARK_COMPONENT(Recorder, "TestRecorder") {}

// A per-frame step that is handed the frame time.
class TickRecorder : public Component {
public:
    void Tick(float dt) {
        gEvents.push_back(object().name() + ":Tick");
        steps.push_back(dt);
    }
    // Keeps each frame time in order, so both the values and the number of ticks can be compared.
    std::vector<float> steps;
};

WAYMARK_COMPONENT(TickRecorder, "TestTickRecorder") {}

// Looks for a Recorder in its Awake, as a component finds its partner.
class Finder : public Component {
public:
    void Awake() override {
        // Logs what the lookup gives at this very moment; a partner that becomes findable only
        // later would read as none.
        gEvents.push_back(object().name() + (world().FindAny<Recorder>() ? ":found" : ":none"));
    }
};

WAYMARK_COMPONENT(Finder, "TestFinder") {}

// Publishes a class-wide value in Awake, and raises lists in Awake.
class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

WAYMARK_COMPONENT(EarlyRecorder, "TestEarlyRecorder") {
    // The waking order is set on the type, not the object, so a recorder moves ahead of others in
    // a load without any change to its own code.
    type.AwakesFirst();
}
WAYMARK_COMPONENT(LateRecorder, "TestLateRecorder") {
    type.AwakesLast();
}

class LifecycleTest : public WorldFixture {
protected:
    // A world that ends after a test's last check still logs OnDisable and OnDestroy lines, so the
    // log is emptied here, before each test, rather than at its end.
    LifecycleTest() { gEvents.clear(); }
};

TEST_F(LifecycleTest, ObjectsLoadedTogetherAllAwakeBeforeAnyStartAndStartBeforeUpdate) {
    world->BeginLoad();
    Create("A").AddComponent<Recorder>();
    Create("B").AddComponent<Recorder>();
    EXPECT_TRUE(gEvents.empty()) << "nothing awakes while the load is open";
    // Closing the load wakes the objects in turn, each getting Awake and OnEnable together before
    // the next one awakes. Start is left to the next step, where both starts come before either
    // update.
    world->EndLoad();
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    gEvents.clear();
    Step();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Start", "B:Start", "A:Update", "B:Update"}));
}

TEST_F(LifecycleTest, AwakeFindsPartnersLaterInTheLoadOrInTheSubtreeBeingActivated) {
    world->BeginLoad();
    Create("First").AddComponent<Finder>();
    Create("Partner").AddComponent<Recorder>();
    world->EndLoad();
    // An activated subtree: the parent's Awake sees its child active already.
    SceneObject& parent = Create("Parent");
    // Deactivating the parent first holds back its Finder and the child's Recorder until the whole
    // subtree is switched on.
    parent.SetActive(false);
    parent.AddComponent<Finder>();
    Create("Child", &parent).AddComponent<Recorder>();
    // Finders skip an object from the moment Destroy is called, so the only Recorder the parent
    // can find now is its own child. Partner logs no ending because no step follows.
    world->Destroy(*world->FindObject("Partner"));
    parent.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"First:found", "Partner:Awake", "Partner:OnEnable",
                                                 "Parent:found", "Child:Awake", "Child:OnEnable"}));
}

TEST_F(LifecycleTest, TypesThatPublishAwakeFirstAndTypesThatRaiseListsAwakeLast) {
    // Made in the reverse of the expected order, so creation order alone could not pass the test.
    world->BeginLoad();
    Create("Late").AddComponent<LateRecorder>();
    Create("Plain").AddComponent<Recorder>();
    Create("Early").AddComponent<EarlyRecorder>();
    world->EndLoad();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Early:Awake", "Early:OnEnable", "Plain:Awake",
                                                 "Plain:OnEnable", "Late:Awake", "Late:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDuringAwakePreventsStart) {
    world->BeginLoad();
    SceneObject& o = Create("A");
    o.AddComponent<Recorder>().destroySelfInAwake = true;
    Create("B").AddComponent<Recorder>();
    Ref<SceneObject> a(o);
    world->EndLoad();
    EXPECT_TRUE(a) << "destroy takes effect at the end of the frame";
    EXPECT_EQ(world->FindObject("A"), nullptr) << "finders skip an object being destroyed";
    // A gets no OnEnable, Start or Update after destroying itself, and no OnDisable since it was
    // never enabled. Its OnDestroy closes the first frame, after B's update, and the second frame
    // adds only B:Update.
    Step(2);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "B:Awake", "B:OnEnable", "B:Start",
                                                 "B:Update", "A:OnDestroy", "B:Update"}));
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    SceneObject& o = Create("A");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(gEvents.empty());
    o.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    Step();
    // Switching off and on again repeats OnDisable and OnEnable but not Awake or Start, which a
    // component gets once; the next step goes straight to Update.
    o.SetActive(false);
    o.SetActive(true);
    Step();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:OnDisable", "A:OnEnable", "A:Update"}));
}

TEST_F(LifecycleTest, ReferencesReadEmptyOnceDestroyed) {
    SceneObject& parent = Create("P");
    SceneObject& child = Create("C", &parent);
    Recorder& r = child.AddComponent<Recorder>();
    Ref<SceneObject> pr(parent), cr(child);
    Ref<Recorder> rr(r);
    // Destroying the parent takes the child and its component too. All three references still hold
    // until the step ends, then read empty together.
    world->Destroy(parent);
    EXPECT_TRUE(pr && cr && rr);
    Step();
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(rr);
    EXPECT_EQ(rr.Get(), nullptr);
    // A new object may take the freed slot; the old reference still reads empty.
    Create("New");
    EXPECT_FALSE(pr);
}

TEST_F(LifecycleTest, TickIsTheUpdateStepHandedTheScaledFrameTime) {
    auto& t = Create("T").AddComponent<TickRecorder>();
    Create("R").AddComponent<Recorder>();
    gEvents.clear();
    Step();
    // Batches run by type name: the ticks come in the update phase, after every start.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R:Start", "R:Update", "T:Tick"}));
    world->time().timeScale = 0.5f;
    Step();
    // A time scale of 0 does not stop the ticks, it only hands them 0; disabling the component
    // does stop them. Four steps therefore leave three values: the full step, half of it, and 0.
    world->time().timeScale = 0.f;
    Step();
    t.SetEnabled(false);
    Step();
    EXPECT_EQ(t.steps, (std::vector<float>{kDt, kDt * 0.5f, 0.f}));
}

TEST_F(LifecycleTest, WorldEndDisablesEveryLiveComponentThenDestroysEveryAwokenOne) {
    SceneObject& parent = Create("P");
    Create("C", &parent).AddComponent<Recorder>();
    parent.AddComponent<Recorder>();
    SceneObject& kept = Create("Kept");
    kept.AddComponent<Recorder>();
    world->DontDestroyOnLoad(kept);
    // Awakes and is enabled when added, then disabled at once, so its OnDisable falls before the
    // log is cleared. At the end of the world it is owed only OnDestroy.
    Create("Off").AddComponent<Recorder>().SetEnabled(false);
    SceneObject& asleep = Create("Asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>();  // never awoken: nothing to end
    Step();
    gEvents.clear();
    // Ends the world inside the test, while its last lines can still be read; the log is a global
    // and outlives it.
    world.reset();
    // As an unload: every OnDisable (live components only) before any OnDestroy.
    std::vector<std::string> disables(gEvents.begin(), gEvents.begin() + 3);
    // The first 3 lines belong to the components still enabled: C, P and Kept. The other 4 add
    // Off, which awoke but is disabled.
    std::vector<std::string> destroys(gEvents.begin() + 3, gEvents.end());
    // Sorted because the order among components within each phase is not part of what is checked,
    // only that the phases do not mix.
    std::sort(disables.begin(), disables.end());
    std::sort(destroys.begin(), destroys.end());
    EXPECT_EQ(disables, (std::vector<std::string>{"C:OnDisable", "Kept:OnDisable", "P:OnDisable"}));
    EXPECT_EQ(destroys, (std::vector<std::string>{"C:OnDestroy", "Kept:OnDestroy", "Off:OnDestroy",
                                                  "P:OnDestroy"}));
}

}  // namespace
}  // namespace waymark::test
