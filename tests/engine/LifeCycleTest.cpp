// The component life cycle: Awake and OnEnable when a component comes alive, Start before its first Update,
// OnDisable and OnDestroy when it goes, creation order within a pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/EngineTestSupport.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

using engine::GameObject;
using engine::Harness;
using engine::Ref;
using enginetest::AddProbe;
using enginetest::Journal;
using enginetest::Probe;
using Calls = std::vector<std::string>;

namespace {

// Journal::Take hands over the calls recorded since the last Take, so a comparison covers one
// stretch of the test. The journal is declared before the harness, here and in the tests below, so
// that it is destroyed after it and the probes never write to a dead journal.
TEST(LifeCycle, AddedToActiveObjectAwakesAtOnceAndStartsOnTheNextFrame) {
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("G");
    AddProbe(g, "A", j);
    EXPECT_EQ(j.Take(), (Calls{"A.Awake", "A.OnEnable"}));
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"A.Update", "A.LateUpdate"}));
}

TEST(LifeCycle, AddedDuringUpdateStartsOnTheNextFrameNotInThisOne) {
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("G");
    Probe* a = AddProbe(g, "A", j);
    h.Step();
    j.Take();
    a->onUpdate = [&](Probe& p) {
        // Makes the hook run once; otherwise the second Step would add another B and its calls
        // would spoil the last comparison.
        p.onUpdate = nullptr;
        AddProbe(GameObject::Create("H"), "B", j);
    };
    h.Step();
    // B wakes inside A's Update, yet gets neither Start nor Update nor even LateUpdate in this
    // frame, although that pass is still to come.
    EXPECT_EQ(j.Take(), (Calls{"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST(LifeCycle, DeactivatedObjectDisablesAndStopsUpdatingThenEnablesWithoutASecondAwakeOrStart) {
    Journal j;
    Harness h;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    AddProbe(parent, "P", j);
    AddProbe(child, "C", j);
    h.Step();
    j.Take();

    // Only the parent's own switch is touched. The child follows because its state in the
    // hierarchy depends on the parent, and its component is disabled after the parent's.
    parent->SetActive(false);
    EXPECT_EQ(j.Take(), (Calls{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    h.Step(3);
    EXPECT_EQ(j.Take(), Calls{});

    parent->SetActive(true);
    EXPECT_EQ(j.Take(), (Calls{"P.OnEnable", "C.OnEnable"}));
    // Awake and Start belong to the first activation, so the first frame after the return goes
    // straight to Update.
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

TEST(LifeCycle, ComponentOfAnInactiveObjectAwakesOnlyWhenTheObjectIsFirstActivated) {
    Journal j;
    Harness h;
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    AddProbe(parent, "P", j);
    AddProbe(child, "C", j);
    h.Step(2);
    EXPECT_EQ(j.Take(), Calls{});

    parent->SetActive(true);
    // Activation goes object by object: P gets both calls before C gets its first. The frame
    // afterwards goes pass by pass instead, with both Starts before the first Update.
    EXPECT_EQ(j.Take(), (Calls{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    h.Step();
    EXPECT_EQ(j.Take(),
              (Calls{"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

// OnDestroy is the counterpart of Awake: the object was inactive from before the probe was added
// until it went, so neither of them runs.
TEST(LifeCycle, ComponentNeverAwokenGetsNoOnDestroy) {
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("G");
    g->SetActive(false);
    AddProbe(g, "A", j);
    engine::Destroy(g);
    h.Step(2);
    EXPECT_EQ(j.Take(), Calls{});
}

TEST(LifeCycle, DisabledComponentAwakesButEnablesAndStartsOnlyWhenEnabled) {
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("G");
    // The object has to be inactive while the probe is added. On an active one AddProbe would run
    // Awake and OnEnable at once, before SetEnabled(false) could hold OnEnable back.
    g->SetActive(false);
    Probe* a = AddProbe(g, "A", j);
    a->SetEnabled(false);
    g->SetActive(true);
    EXPECT_EQ(j.Take(), Calls{"A.Awake"});
    // A frame passes with the component awake but disabled, to show that Start is put off until it
    // is enabled and not lost.
    h.Step();
    EXPECT_EQ(j.Take(), Calls{});
    a->SetEnabled(true);
    EXPECT_EQ(j.Take(), Calls{"A.OnEnable"});
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

// Destroy called from A's Update, on B's object or on A's own object: the destroyed component misses every
// later pass of that frame, goes at the end of it, and never runs again.
struct MidFrameDestroyCase {
    const char* name;
    bool victimFirst;    // B created before A
    bool destroySelf;    // A destroys its own object instead of B's
    bool componentOnly;  // A destroys B's component, not its object
    // The exact calls of the frame in which A's Update does the destroying, the closing OnDisable
    // and OnDestroy included.
    Calls frame;
};

class MidFrameDestroy : public ::testing::TestWithParam<MidFrameDestroyCase> {};

TEST_P(MidFrameDestroy, SkipsLaterPassesAndGoesAtTheEndOfTheFrame) {
    const auto& tc = GetParam();
    Journal j;
    Harness h;
    Probe* b = nullptr;
    GameObject* go = nullptr;
    // Creation order is update order, so making B before or after A decides whether B has already
    // had its Update when A destroys it.
    if (tc.victimFirst) b = AddProbe(go = GameObject::Create("BObj"), "B", j);
    Probe* a = AddProbe(GameObject::Create("AObj"), "A", j);
    if (!tc.victimFirst) b = AddProbe(go = GameObject::Create("BObj"), "B", j);
    h.Step();
    j.Take();

    // A Ref turns false once what it refers to is gone, so these two can be tested after the
    // destruction, where a plain pointer would dangle. In the component cases the object is
    // expected to outlive its component.
    engine::Ref<GameObject> victim = tc.destroySelf ? a->gameObject : go;
    engine::Ref<Probe> victimComponent = b;
    a->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        if (tc.componentOnly)
            engine::Destroy(b);
        else
            engine::Destroy(tc.destroySelf ? self.gameObject : b->gameObject);
    };
    h.Step();
    // With the victim after A, B misses both Update and LateUpdate. With the victim before A,
    // B.Update has already run, so only B.LateUpdate is missing. When A destroys itself, its
    // running Update finishes but its LateUpdate is skipped.
    EXPECT_EQ(j.Take(), tc.frame);
    if (tc.componentOnly) {
        EXPECT_FALSE(victimComponent);
        EXPECT_TRUE(victim);
    } else {
        EXPECT_FALSE(victim);
    }
    // One more frame, in which no call may carry the victim's prefix; the other component's calls
    // are allowed.
    h.Step();
    for (const auto& call : j.Take())
        EXPECT_EQ(call.find(tc.destroySelf ? "A." : "B."), std::string::npos) << call;
}

// Self comes with one creation order, A before B; the other two kinds, B's object and B's
// component alone, come with both.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidFrameDestroy,
    ::testing::Values(
        MidFrameDestroyCase{
            "VictimAfter", false, false, false, {"A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}},
        MidFrameDestroyCase{"VictimBefore",
                            true,
                            false,
                            false,
                            {"B.Update", "A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}},
        MidFrameDestroyCase{"Self",
                            false,
                            true,
                            false,
                            {"A.Update", "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
        MidFrameDestroyCase{
            "ComponentAfter", false, false, true, {"A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}},
        MidFrameDestroyCase{"ComponentBefore",
                            true,
                            false,
                            true,
                            {"B.Update", "A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Awake and OnEnable ran as soon as the probe was added, so their counterparts are owed even
// though the object goes before Start was due. The second frame shows that nothing follows.
TEST(LifeCycle, DestroyedBeforeItsFirstFrameNeverStartsButIsDestroyed) {
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("G");
    AddProbe(g, "A", j);
    engine::Destroy(g);
    h.Step(2);
    EXPECT_EQ(j.Take(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

TEST(LifeCycle, ComponentsRunInCreationOrderAcrossObjects) {
    Journal j;
    Harness h;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    // Created in the order X, Y, Z, though Y's object was made first.
    Probe* x = AddProbe(second, "X", j);
    AddProbe(first, "Y", j);
    AddProbe(second, "Z", j);
    // Re-enabling does not move a component to the back.
    x->SetEnabled(false);
    x->SetEnabled(true);
    // Drops the calls from waking and from switching X off and on, so that the comparison holds
    // the frame alone.
    j.Take();
    h.Step();
    // A pass goes through all three components before the next pass begins, and the objects they
    // sit on play no part in the order.
    EXPECT_EQ(j.Take(), (Calls{"X.Start", "Y.Start", "Z.Start", "X.Update", "Y.Update", "Z.Update",
                               "X.LateUpdate", "Y.LateUpdate", "Z.LateUpdate"}));
}

TEST(LifeCycle, SceneBuilderComponentsAwakeAfterTheBuilderInCreationOrder) {
    Journal j;
    Harness h;
    std::vector<int> settingsSeen;
    // While the builder runs, added components are held back instead of waking at once as they do
    // elsewhere. That is what lets it set hooks and settings after AddProbe and still have Awake
    // find them.
    h.BuildScene([&](engine::Scene&) {
        GameObject* board = GameObject::Create("Board");
        GameObject* generator = GameObject::Create("Generator");
        Probe* b = AddProbe(board, "Board", j);
        Probe* g = AddProbe(generator, "Generator", j);
        Probe* c = AddProbe(GameObject::Create("Cell", board), "Cell", j);
        for (Probe* p : {b, g, c}) p->onAwake = [&](Probe& self) { settingsSeen.push_back(self.setting); };
        // Set after the components were added: had Awake run inside AddProbe, it would have missed
        // these values.
        b->setting = 1;
        g->setting = 2;
        c->setting = 3;
        j.Add("builder done");
    });
    // Cell is a child of Board but wakes after Generator, since it was created last; the hierarchy
    // does not count here.
    EXPECT_EQ(j.Take(), (Calls{"builder done", "Board.Awake", "Board.OnEnable", "Generator.Awake",
                               "Generator.OnEnable", "Cell.Awake", "Cell.OnEnable"}));
    EXPECT_EQ(settingsSeen, (std::vector<int>{1, 2, 3}));
    h.Step();
    // Just the first three calls are compared, as this step is about the order of the Starts. The
    // size check must come first and end the test, or the range below could run past the end.
    Calls frame = j.Take();
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(Calls(frame.begin(), frame.begin() + 3),
              (Calls{"Board.Start", "Generator.Start", "Cell.Start"}));
}

// Awake of a scene's component may switch on parts of the scene built inactive or disabled; those parts
// come alive with the rest of the scene.
TEST(LifeCycle, ObjectActivatedByAnAwakeDuringTheSceneLoadComesAlive) {
    Journal j;
    Harness h;
    h.BuildScene([&](engine::Scene&) {
        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        AddProbe(panel, "Panel", j);
        // Off in another way than the panel: here the object is active and the component itself is
        // disabled, so the Manager has one of each to switch on.
        Probe* disabled = AddProbe(GameObject::Create("Other"), "Disabled", j);
        disabled->SetEnabled(false);
        Probe* manager = AddProbe(GameObject::Create("Manager"), "Manager", j);
        // The pointers are captured by value because Awake runs after the builder has returned,
        // when its local variables no longer exist.
        manager->onAwake = [panel, disabled](Probe&) {
            panel->SetActive(true);
            disabled->SetEnabled(true);
        };
    });
    Calls calls = j.Take();
    // Holds calls by reference, so after the reassignment below the same helper searches the new
    // frame's calls.
    auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
    EXPECT_TRUE(has("Panel.Awake"));
    EXPECT_TRUE(has("Panel.OnEnable"));
    EXPECT_TRUE(has("Disabled.OnEnable"));
    h.Step();
    calls = j.Take();
    EXPECT_TRUE(has("Panel.Update"));
    EXPECT_TRUE(has("Disabled.Update"));
}

TEST(LifeCycle, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Journal j;
    Harness h;
    Probe* a = AddProbe(GameObject::Create("Thrower"), "A", j);
    AddProbe(GameObject::Create("Other"), "B", j);
    a->onUpdate = [](Probe&) { throw std::runtime_error("update went wrong"); };
    h.Step();
    EXPECT_TRUE(h.Log().ContainsError("update went wrong"));
    Calls calls = j.Take();
    // B comes after the thrower in the same pass and must still get its turn. The thrower is not
    // switched off either: its own LateUpdate follows in the same frame.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "B.Update"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "A.LateUpdate"), calls.end());
}

// --- Changes made while an object is being destroyed -------------------------------------------------------

// A component added from OnDisable or OnDestroy of an object that is going (or of its parent) never comes
// alive: no Awake, no callbacks; it is freed with its object, and the log says so.
struct AddWhileGoingCase {
    const char* name;
    bool fromOnDestroy;  // else from OnDisable
    bool toParent;       // the child's callback adds to its parent, which goes with it
};

// The cases cross two choices: which callback adds the components, and whether they go to the
// object itself or to its parent.
class AddComponentWhileGoing : public ::testing::TestWithParam<AddWhileGoingCase> {};

TEST_P(AddComponentWhileGoing, NeverComesAliveAndGoesWithItsObject) {
    const auto tc = GetParam();
    Journal j;
    Harness h;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    AddProbe(parent, "P", j);
    Probe* c = AddProbe(child, "C", j);
    AddProbe(child, "D", j);  // after C in the list that is being walked
    // Keeps a Ref to all the late components, so that the end of the test can show they were freed
    // and not merely left asleep.
    std::vector<Ref<Probe>> added;
    Probe::Hook add = [&](Probe& self) {
        // Both targets are already going: the child because the destroyed parent takes it along,
        // the parent because Destroy was called on it.
        GameObject* target = tc.toParent ? self.gameObject->Parent() : self.gameObject;
        for (int i = 0; i < 16; ++i)
            added.push_back(AddProbe(target, "Added", j));  // enough to regrow the list
    };
    (tc.fromOnDestroy ? c->onDestroy : c->onDisable) = add;
    // Lets the three original probes have an ordinary first frame, so that the journal afterwards
    // holds the destruction and what leads up to it.
    h.Step();
    j.Take();
    Ref<GameObject> parentRef = parent, childRef = child;

    engine::Destroy(parent);
    h.Step();
    Calls calls = j.Take();
    // rfind with start 0 can match at the very beginning only, so this tests for the prefix and
    // finds any callback of an added component.
    for (const auto& call : calls) EXPECT_EQ(call.rfind("Added.", 0), std::string::npos) << call;
    // D stands behind C in the list that C's hook makes grow. Exactly one call shows that the walk
    // neither lost its place nor visited D twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "D.OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "P.OnDestroy"), 1);
    EXPECT_TRUE(h.Log().Contains("being destroyed"));
    // Sixteen is one run of the hook, so this also shows that the callback came once, and that the
    // loop below does not pass on an empty list.
    ASSERT_EQ(added.size(), 16u);
    for (auto& a : added) EXPECT_FALSE(a);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    h.Step();
    EXPECT_EQ(j.Take(), Calls{});
}

INSTANTIATE_TEST_SUITE_P(Cases, AddComponentWhileGoing,
                         ::testing::Values(AddWhileGoingCase{"OnDisableToItself", false, false},
                                           AddWhileGoingCase{"OnDestroyToItself", true, false},
                                           AddWhileGoingCase{"OnDisableToItsParent", false, true},
                                           AddWhileGoingCase{"OnDestroyToItsParent", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroy marks a subtree; what the subtree is gets settled when the frame ends. An object moved out of a
// destroyed parent before then stays alive and normal, unless it was destroyed itself; one moved under a
// destroyed parent goes with it. Once the destruction runs it is too late: a move in or out is refused.
enum class Move {
    // The first four moves are made in an Update, after Destroy but before the frame ends. The
    // last two are made from an OnDisable while the destruction is under way.
    OutToRoot,
    OutUnderAnother,
    DestroyedItselfThenOut,
    InUnderTheDestroyed,
    OutWhileGoing,
    InWhileGoing
};

struct ReparentCase {
    const char* name;
    Move move;
    // A refused move leaves the object where it was. OutWhileGoing therefore dies inside the
    // doomed parent, while InWhileGoing lives on outside it.
    bool survives;  // the moved object
};

class ReparentAroundDestroy : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(ReparentAroundDestroy, SettlesWhatGoesAtTheEndOfTheFrame) {
    const auto tc = GetParam();
    Journal j;
    Harness h;
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* sibling = GameObject::Create("Sibling", doomed);
    GameObject* other = GameObject::Create("Other");
    // The two inward moves need an object that starts at the root; the others start under the
    // doomed parent.
    bool inside = tc.move != Move::InUnderTheDestroyed && tc.move != Move::InWhileGoing;
    GameObject* moved = GameObject::Create("Moved", inside ? doomed : nullptr);
    Probe* driver = AddProbe(GameObject::Create("Driver"), "Driver", j);
    Probe* siblingProbe = AddProbe(sibling, "Sibling", j);
    AddProbe(moved, "Moved", j);
    // Without a journal the driver's calls go unrecorded, so the exact comparison at the end has
    // to list only Moved's.
    driver->journal = nullptr;
    h.Step();
    j.Take();
    Ref<GameObject> movedRef = moved;

    // A null target makes the object a root.
    engine::Transform* target = tc.move == Move::OutUnderAnother ? other->transform : nullptr;
    switch (tc.move) {
        case Move::OutToRoot:
        case Move::OutUnderAnother:
        case Move::DestroyedItselfThenOut:
        case Move::InUnderTheDestroyed:
            // The hooks capture locals by reference, which holds because they run within the Step
            // below, while this function is still active.
            driver->onUpdate = [&](Probe& self) {
                self.onUpdate = nullptr;
                if (tc.move == Move::DestroyedItselfThenOut) engine::Destroy(moved);
                // Destroy comes before the move on purpose: the mark is already on the subtree
                // when the object leaves or enters it.
                engine::Destroy(doomed);
                moved->transform->SetParent(tc.move == Move::InUnderTheDestroyed ? doomed->transform
                                                                                 : target);
            };
            break;
        case Move::OutWhileGoing:
        case Move::InWhileGoing:
            // The sibling sits under the doomed parent, so its OnDisable runs once the destruction
            // has begun, the moment at which a move is too late.
            siblingProbe->onDisable = [&](Probe&) {
                moved->transform->SetParent(tc.move == Move::InWhileGoing ? doomed->transform : nullptr);
            };
            driver->onUpdate = [&](Probe& self) {
                self.onUpdate = nullptr;
                engine::Destroy(doomed);
            };
            break;
    }
    h.Step();
    bool tooLate = tc.move == Move::OutWhileGoing || tc.move == Move::InWhileGoing;
    // Equality checks both directions: the late moves must log the error, and the moves made in
    // time must not.
    EXPECT_EQ(h.Log().ContainsError("being destroyed"), tooLate);
    // The rest uses the plain pointer or expects the object gone, so a wrong outcome has to end
    // the test here.
    ASSERT_EQ(static_cast<bool>(movedRef), tc.survives);
    for (GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        EXPECT_NE(root->name, "Doomed");
    if (!tc.survives) {
        EXPECT_EQ(GameObject::Find("Moved"), nullptr);
        EXPECT_EQ(other->transform->ChildCount(), 0);
        Calls calls = j.Take();
        // The moved object goes once, even in DestroyedItselfThenOut, where it was marked both by
        // itself and through its parent.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Moved.OnDestroy"), 1);
        return;
    }
    // The mark that came from the parent must be lifted by the move, not just passed over at the
    // end of the frame.
    EXPECT_FALSE(moved->IsPendingDestroy());
    EXPECT_EQ(GameObject::Find("Moved"), moved);
    EXPECT_EQ(moved->Parent(), tc.move == Move::OutUnderAnother ? other : nullptr);
    j.Take();
    h.Step();
    // The survivor carries on as before: no second Awake, OnEnable or Start, and nothing from the
    // sibling, which went with Doomed.
    EXPECT_EQ(j.Take(), (Calls{"Moved.Update", "Moved.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReparentAroundDestroy,
    ::testing::Values(ReparentCase{"OutToRoot", Move::OutToRoot, true},
                      ReparentCase{"OutUnderAnother", Move::OutUnderAnother, true},
                      ReparentCase{"DestroyedItselfThenOut", Move::DestroyedItselfThenOut, false},
                      ReparentCase{"InUnderTheDestroyed", Move::InUnderTheDestroyed, false},
                      ReparentCase{"OutWhileGoing", Move::OutWhileGoing, false},
                      ReparentCase{"InWhileGoing", Move::InWhileGoing, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures inside callbacks
// --------------------------------------------------------------------------------

struct Oddity {};  // thrown, but no std::exception

// The order matters twice: ThrowCaseName uses the values as indexes, and everything from Queued on
// counts as having no object to name in the log. A new entry needs a place on the right side of
// Queued and a name at the same position there.
enum class Where {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    Pause,
    Routine,
    Predicate,
    Queued,
    LoadListener,
    OperationListener
};
enum class Thrown { StdException, Int, Oddity };

[[noreturn]] void ThrowOne(Thrown t) {
    switch (t) {
        case Thrown::StdException:
            throw std::runtime_error("it went wrong");
        case Thrown::Int:
            throw 42;
        case Thrown::Oddity:
            throw Oddity{};
    }
    // Reached only with a value outside the enumerators. It keeps the promise of noreturn, as
    // falling off the end would be undefined.
    throw 0;
}

engine::Routine ThrowsAfterAFrame(Thrown t) {
    // Suspends first, so that the exception comes out of a resumed routine in a frame and not out
    // of StartRoutine.
    co_await engine::NextFrame{};
    ThrowOne(t);
}

engine::Routine PredicateThrows(Thrown t) {
    // False when the routine starts, so that it is the frame's check that throws.
    engine::WaitUntil until{[t, first = true]() mutable -> bool {
        // The assignment clears the flag and returns its new value, false. The first check thus
        // fails quietly and the second goes on to the throw; the lambda is mutable because it
        // keeps this flag between calls.
        if (first) return first = false;
        ThrowOne(t);
    }};
    co_await until;
}

class ThrowInside : public ::testing::TestWithParam<std::tuple<Where, Thrown>> {};

// Whatever is thrown and wherever, it is logged (with the object's name, when there is one: not for queued
// actions and listeners) and the frame goes on: the other component still updates in it, and the frames
// after run as before.
TEST_P(ThrowInside, IsLoggedWithTheObjectsNameAndTheFrameGoesOn) {
    auto [where, thrown] = GetParam();
    Journal j;
    Harness h;
    GameObject* g = GameObject::Create("Thrower");
    // Inactive until the hook is in place, because on an active object Awake and OnEnable would be
    // over before they could be made to throw.
    g->SetActive(false);
    Probe* p = AddProbe(g, "T", j);
    // Keeps the thrower out of the journal; what counts there is the bystander.
    p->journal = nullptr;
    AddProbe(GameObject::Create("Bystander"), "B", j);
    Probe::Hook boom = [thrown](Probe&) { ThrowOne(thrown); };
    int listener = 0;
    // This switch plants the hook for the callbacks of a component. The one after the activation
    // sets off whatever does not come by itself in a frame. Start, Update and LateUpdate need
    // nothing more than the steps.
    switch (where) {
        case Where::Awake:
            p->onAwake = boom;
            break;
        case Where::OnEnable:
            p->onEnable = boom;
            break;
        case Where::Start:
            p->onStart = boom;
            break;
        case Where::Update:
            p->onUpdate = boom;
            break;
        case Where::LateUpdate:
            p->onLateUpdate = boom;
            break;
        case Where::OnDisable:
            p->onDisable = boom;
            break;
        case Where::OnDestroy:
            p->onDestroy = boom;
            break;
        case Where::Pause:
            p->onPause = boom;
            break;
        default:
            break;
    }
    g->SetActive(true);  // Awake and OnEnable run here, outside a frame
    switch (where) {
        case Where::OnDisable:
        case Where::OnDestroy:
            // Only marks the object; OnDisable and OnDestroy, and with them the throw, come in the
            // first of the two steps.
            engine::Destroy(g);
            break;
        case Where::Pause:
            h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::Pause));
            break;
        case Where::Routine:
            p->StartRoutine(ThrowsAfterAFrame(thrown));
            break;
        case Where::Predicate:
            p->StartRoutine(PredicateThrows(thrown));
            break;
        case Where::Queued:
            engine::MainThreadDispatcher::Enqueue([thrown] { ThrowOne(thrown); });
            break;
        case Where::LoadListener:
        case Where::OperationListener: {
            engine::SceneManager::RegisterScene("LifeCycleTest.Loaded", [](engine::Scene&) {});
            if (where == Where::LoadListener)
                listener = engine::SceneManager::AddSceneLoadedListener(
                    [thrown](engine::Scene&, engine::LoadSceneMode) { ThrowOne(thrown); });
            // Loaded additively, the new scene leaves the bystander's in place, so B can be
            // counted through both frames.
            auto op =
                engine::SceneManager::LoadSceneAsync("LifeCycleTest.Loaded", engine::LoadSceneMode::Additive);
            if (where == Where::OperationListener)
                op->OnCompleted([thrown](engine::AsyncOperation&) { ThrowOne(thrown); });
            break;
        }
        default:
            break;
    }
    j.Take();
    h.Step(2);
    Calls calls = j.Take();
    // Two steps, two Updates: one missing would mean that the throw cut a frame short.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.Update"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.LateUpdate"), 2);
    bool logged = false;
    for (const auto& e : h.Log().Entries())
        if (e.type == engine::LogType::Exception)
            logged = logged || where >= Where::Queued || e.context == "Thrower";
    EXPECT_TRUE(logged);
    // Zero stands for no listener. A registered one has to be taken off, as it would go on
    // throwing at later scene loads.
    if (listener) engine::SceneManager::RemoveSceneLoadedListener(listener);
    // Only the std::exception brings a text along. For the int and the Oddity the log must not
    // contain it, though the exception entry itself is still required.
    EXPECT_EQ(h.Log().Contains("it went wrong"), thrown == Thrown::StdException);
}

// Both tables follow the order of their enums. Where::Pause has the value 7 and Thrown::Int the
// value 1, which gives "Pause_Int". The parts are joined by an underscore because test names take
// letters, digits and underscores.
std::string ThrowCaseName(const ::testing::TestParamInfo<std::tuple<Where, Thrown>>& info) {
    static const char* const where[] = {
        "Awake", "OnEnable", "Start",     "Update", "LateUpdate",   "OnDisable",        "OnDestroy",
        "Pause", "Routine",  "Predicate", "Queued", "LoadListener", "OperationListener"};
    static const char* const thrown[] = {"StdException", "Int", "Oddity"};
    return std::string(where[static_cast<int>(std::get<0>(info.param))]) + "_" +
           thrown[static_cast<int>(std::get<1>(info.param))];
}

// Thirteen places with three kinds of throw make 39 cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowInside,
    ::testing::Combine(::testing::Values(Where::Awake, Where::OnEnable, Where::Start, Where::Update,
                                         Where::LateUpdate, Where::OnDisable, Where::OnDestroy, Where::Pause,
                                         Where::Routine, Where::Predicate, Where::Queued, Where::LoadListener,
                                         Where::OperationListener),
                       ::testing::Values(Thrown::StdException, Thrown::Int, Thrown::Oddity)),
    ThrowCaseName);

// --- Pause and copies
// -------------------------------------------------------------------------------------------

TEST(LifeCycle, PauseAndResumeReachTheComponentsOnceAndTheApplicationTellsThem) {
    Journal j;
    Harness h;
    AddProbe(GameObject::Create("G"), "A", j);
    h.Step();
    EXPECT_FALSE(engine::Application::IsPaused());
    struct Case {
        engine::InputEvent::Type event;
        bool paused;
        Calls calls;
    };
    // The rows build on one another: a repeated event changes nothing, so its row expects no call
    // while the paused state stays as the row before left it.
    const Case cases[] = {
        {engine::InputEvent::Type::Pause, true, {"A.Pause"}},
        {engine::InputEvent::Type::Pause, true, {}},  // already paused
        {engine::InputEvent::Type::Resume, false, {"A.Resume"}},
        {engine::InputEvent::Type::Resume, false, {}},
    };
    for (const auto& c : cases) {
        j.Take();
        h.Backend().Queue(engine::InputEvent::Of(c.event));
        h.Step();
        Calls calls = j.Take();
        // The search for "Update" also matches "LateUpdate", so both passes are dropped and only
        // the pause and resume calls are left to compare.
        calls.erase(
            std::remove_if(calls.begin(), calls.end(),
                           [](const std::string& s) { return s.find("Update") != std::string::npos; }),
            calls.end());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(engine::Application::IsPaused(), c.paused);
    }
}

class CopyFails : public engine::Component {
public:
    // Makes copying any object that holds this component fail at this point.
    std::unique_ptr<engine::Component> Clone() const override { throw std::runtime_error("no copy today"); }
};

// A copy that fails part-way is taken back at once, none of it woken, and the throw reaches the caller;
// components made afterwards still come alive.
TEST(Instantiate, CopyThatThrowsLeavesNoHalfCopyAndLaterComponentsStillWake) {
    Journal j;
    Harness h;
    GameObject* root = GameObject::Create("Root");
    AddProbe(root, "R", j);
    // The failing component sits on the child, while the root has a probe that can be copied, so a
    // copy left behind would show in the object count.
    GameObject::Create("Child", root)->AddComponent<CopyFails>();
    h.Step();
    // Taken after the first frame, as the baseline for both counts below.
    size_t objects = h.GetEngine().ObjectCount();
    j.Take();
    EXPECT_THROW(engine::Instantiate(root), std::runtime_error);
    EXPECT_EQ(h.GetEngine().ObjectCount(), objects);
    EXPECT_EQ(j.Take(), Calls{});

    // The failed copy must not leave waking held back: a new component still gets Awake and
    // OnEnable at once, before the next Step.
    AddProbe(GameObject::Create("Later"), "Later", j);
    Calls calls = j.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Later.Awake"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Later.OnEnable"), calls.end());
    h.Step();
    EXPECT_EQ(h.GetEngine().ObjectCount(), objects + 1);  // the later object only
    calls = j.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.Update"), 1);  // the original's
}

}  // namespace
