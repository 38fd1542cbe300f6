// Checked handles (Ref) and instance ids.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/EngineTestSupport.h"

using engine::Component;
using engine::GameObject;
using engine::Harness;
using engine::Ref;
using enginetest::AddProbe;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// Checks what a Ref reads before and after its target is destroyed, and that instance ids are not
// repeated. The parameterised test destroys either an object or one of its components from another
// object's Update, looks at the handle in LateUpdate of the same frame, and looks again after the
// frame. Destruction is deferred: the target stays readable until the frame ends and handles to it
// then turn empty. The remaining tests cover lookup by name, delayed destruction and ids.
enum class Destroyed { Object, Component };
enum class Held { Object, Component, Child, ChildComponent };

struct HandleCase {
    const char* name;
    Destroyed destroyed;  // Destroy(parent object) or Destroy(its component), from another component's Update
    Held held;
    bool emptyAfter;
};

class HandleAfterDestroy : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleAfterDestroy, ReadsEmptyFromTheEndOfThatFrameOn) {
    const auto tc = GetParam();
    // Declared before the harness so that it is destroyed after it: probes hold a plain pointer to
    // the journal and may still write to it during teardown.
    Journal j;
    Harness h;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    Probe* parentProbe = AddProbe(parent, "P", j);
    Probe* childProbe = AddProbe(child, "C", j);
    Ref<Component> held;
    Ref<GameObject> heldObject;
    switch (tc.held) {
        case Held::Object:
            heldObject = parent;
            break;
        case Held::Component:
            held = parentProbe;
            break;
        case Held::Child:
            heldObject = child;
            break;
        case Held::ChildComponent:
            // Goes through a handle of the derived type, so the conversion from Ref<Probe> to
            // Ref<Component> is covered as well.
            held = Ref<Probe>(childProbe);
            break;
    }
    // Each case fills just one of the two handles, so this picks the one in use. The other is
    // empty from the start and would give a false result.
    auto readsEmpty = [&] { return tc.held == Held::Object || tc.held == Held::Child ? !heldObject : !held; };

    // Sits on an object of its own, so it outlives what it destroys and can still look at the
    // handle later in the frame.
    Probe* destroyer = AddProbe(GameObject::Create("Destroyer"), "D", j);
    // Starts as true so that the check below fails if the LateUpdate hook did not run at all.
    bool emptyInFrame = true;
    destroyer->onUpdate = [&](Probe& self) {
        // Makes the hook act once. On the second frame it would otherwise call Destroy with
        // pointers to things already gone. Clearing it here is allowed because the probe runs a
        // copy of the hook.
        self.onUpdate = nullptr;
        if (tc.destroyed == Destroyed::Object)
            engine::Destroy(parent);
        else
            engine::Destroy(parentProbe);
        self.onLateUpdate = [&](Probe& s) {
            s.onLateUpdate = nullptr;
            emptyInFrame = readsEmpty();
        };
    };
    h.Step();
    EXPECT_FALSE(emptyInFrame);  // still there until the frame ends
    EXPECT_EQ(readsEmpty(), tc.emptyAfter);
    h.Step();
    EXPECT_EQ(readsEmpty(), tc.emptyAfter);
}

// Destroying the object empties handles to it, its component, its child and the child's component.
// Destroying just the component empties that component's handle and leaves the object and child
// alive.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleAfterDestroy,
    ::testing::Values(HandleCase{"ObjectHeld", Destroyed::Object, Held::Object, true},
                      HandleCase{"ComponentOfObjectHeld", Destroyed::Object, Held::Component, true},
                      HandleCase{"ChildHeld", Destroyed::Object, Held::Child, true},
                      HandleCase{"ChildComponentHeld", Destroyed::Object, Held::ChildComponent, true},
                      HandleCase{"DestroyedComponentHeld", Destroyed::Component, Held::Component, true},
                      HandleCase{"ObjectOfDestroyedComponentHeld", Destroyed::Component, Held::Object, false},
                      HandleCase{"ChildOfDestroyedComponentsObject", Destroyed::Component, Held::Child,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Handle, DestroyedObjectIsNoLongerFoundButItsHandleReadsUntilTheFrameEnds) {
    Harness h;
    GameObject* g = GameObject::Create("Doomed");
    Ref<GameObject> ref = g;
    engine::Destroy(g);
    EXPECT_TRUE(g->IsPendingDestroy());
    EXPECT_TRUE(ref);
    // Lookup skips an object as soon as it is marked, although its handle still reads.
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
}

TEST(Handle, DelayedDestroyEmptiesTheHandleOnTheFrameTheDelayHasPassed) {
    Harness h;
    h.Step();
    Ref<GameObject> ref = GameObject::Create("Later");
    engine::Destroy(ref.Get(), 0.5f);
    // 29/60 is about 0.483 s, short of the delay, and the object is not even marked yet. The next
    // frame reaches 0.5 s exactly, which is enough.
    h.Step(29);  // 29/60 s later
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->IsPendingDestroy());
    h.Step();  // 30/60 s
    EXPECT_FALSE(ref);
}

TEST(Handle, InstanceIdsAreUniqueAmongLiveObjectsAndComponents) {
    Journal j;
    Harness h;
    std::set<int> ids;
    int made = 0;
    for (int i = 0; i < 300; ++i) {
        GameObject* g = GameObject::Create("G" + std::to_string(i));
        ids.insert(g->GetInstanceID());
        ids.insert(AddProbe(g, "p", j)->GetInstanceID());
        ids.insert(AddProbe(g, "q", j)->GetInstanceID());
        made += 3;
        // Every third object is destroyed while its ids stay in the set, and the steps below let
        // the destruction finish. An id handed out again would make the set smaller than made.
        if (i % 3 == 0) engine::Destroy(g);
        if (i % 50 == 0) h.Step();
    }
    EXPECT_EQ(static_cast<int>(ids.size()), made);
    // G1 is still alive, since 1 is not a multiple of 3. The copy and its probe need new ids, not
    // those of their source.
    GameObject* copy = engine::Instantiate(GameObject::Find("G1"));
    EXPECT_EQ(ids.count(copy->GetInstanceID()), 0u);
    EXPECT_EQ(ids.count(copy->GetComponent<Probe>()->GetInstanceID()), 0u);
}

}  // namespace
