// What a component is, known by its class: GetComponent and FindObjectsOfType find every component that is a
// T (its class or a class derived from it, or an interface beside Component), in creation order across
// classes, through destruction and the world's compaction of its lists; the passes run components in creation
// order, starting those that became enabled in any order, and skip what is going from the moment it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"

using engine::GameObject;
using engine::Harness;
using enginetest::AddProbe;
using enginetest::Journal;
using enginetest::Probe;
using Calls = std::vector<std::string>;

namespace {

class Mark {
public:
    virtual ~Mark() = default;
    virtual std::string MarkName() const = 0;
};

class Base : public engine::Component {
public:
    explicit Base(std::string n = "") : name(std::move(n)) {}
    std::string name;
};
class Left : public Base {
public:
    using Base::Base;
};
class Right : public Base, public Mark {
public:
    using Base::Base;
    std::string MarkName() const override { return "mark of " + name; }
};
class Apart : public engine::Component, public Mark {
public:
    explicit Apart(std::string n) : name(std::move(n)) {}
    std::string MarkName() const override { return "mark of " + name; }
    std::string name;
};

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* c : found) out.push_back(c->name);
    return out;
}
std::vector<std::string> Marks(const std::vector<Mark*>& found) {
    std::vector<std::string> out;
    for (Mark* m : found) out.push_back(m->MarkName());
    return out;
}

TEST(ComponentClass, FindObjectsOfTypeTakesEveryClassThatIsATInCreationOrder) {
    Harness h;
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject::Create("1")->AddComponent<Left>("left 1");
    GameObject::Create("2")->AddComponent<Apart>("apart 2");
    GameObject::Create("3")->AddComponent<Right>("right 3");
    hidden->AddComponent<Left>("left 4, inactive");
    GameObject::Create("5")->AddComponent<Base>("base 5");
    GameObject::Create("6")->AddComponent<Right>("right 6");
    engine::Engine& e = h.GetEngine();

    EXPECT_EQ(Names(e.FindObjectsOfType<Base>()),
              (std::vector<std::string>{"left 1", "right 3", "base 5", "right 6"}));
    EXPECT_EQ(Names(e.FindObjectsOfType<Base>(true)),
              (std::vector<std::string>{"left 1", "right 3", "left 4, inactive", "base 5", "right 6"}));
    EXPECT_EQ(Names(e.FindObjectsOfType<Left>()), (std::vector<std::string>{"left 1"}));
    // An interface beside Component: the components found are the right objects, cast to it.
    EXPECT_EQ(Marks(e.FindObjectsOfType<Mark>()),
              (std::vector<std::string>{"mark of apart 2", "mark of right 3", "mark of right 6"}));
    EXPECT_TRUE(e.FindObjectsOfType<Probe>().empty());

    // GetComponent: the first component that is a T, whatever its own class.
    GameObject* both = GameObject::Create("Both");
    both->AddComponent<Apart>("apart first");
    both->AddComponent<Right>("right second");
    EXPECT_EQ(both->GetComponent<Base>()->name, "right second");
    ASSERT_NE(both->GetComponent<Mark>(), nullptr);
    EXPECT_EQ(both->GetComponent<Mark>()->MarkName(), "mark of apart first");
    EXPECT_EQ(both->GetComponents<Mark>().size(), 2u);
    EXPECT_EQ(both->GetComponent<Left>(), nullptr);
}

TEST(ComponentClass, ListsStayInCreationOrderThroughDestructionAndCompaction) {
    Journal j;  // outlives the engine, whose end the probes still write to
    Harness h;
    std::vector<GameObject*> objects;
    // Enough components for the world to compact its lists once most of them have gone.
    for (int i = 0; i < 300; ++i) {
        GameObject* g = GameObject::Create("G" + std::to_string(i));
        if (i % 2)
            g->AddComponent<Left>("left " + std::to_string(i));
        else
            g->AddComponent<Right>("right " + std::to_string(i));
        objects.push_back(g);
    }
    for (int i = 0; i < 300; ++i)
        if (i % 10) engine::Destroy(objects[static_cast<size_t>(i)]);
    h.Step();
    std::vector<std::string> expected;
    for (int i = 0; i < 300; i += 10) expected.push_back("right " + std::to_string(i));
    EXPECT_EQ(Names(h.GetEngine().FindObjectsOfType<Base>()), expected);

    // After the compaction: the next destruction takes the right ones, and later components come last.
    engine::Destroy(objects[10]);
    engine::Destroy(objects[290]);
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<Left>("left later");
    AddProbe(objects[0], "P0", j);
    AddProbe(objects[20], "P20", j);
    h.Step();
    expected.erase(expected.begin() + 1);
    expected.pop_back();
    expected.push_back("left later");
    EXPECT_EQ(Names(h.GetEngine().FindObjectsOfType<Base>()), expected);
    j.Take();
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"P0.Update", "P20.Update", "P0.LateUpdate", "P20.LateUpdate"}));
}

TEST(ComponentClass, StartsComeInCreationOrderHoweverTheComponentsBecameEnabled) {
    Journal j;
    Harness h;
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    AddProbe(asleep, "A", j);
    Probe* b = AddProbe(GameObject::Create("B"), "B", j);
    Probe* c = AddProbe(GameObject::Create("C"), "C", j);
    c->SetEnabled(false);
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable", "C.OnDisable", "B.Start",
                               "B.Update", "B.LateUpdate"}));
    // Enabled in the order C, A: they start in the order they were made, A first.
    c->SetEnabled(true);
    asleep->SetActive(true);
    b->SetEnabled(false);
    j.Take();
    h.Step();
    EXPECT_EQ(j.Take(),
              (Calls{"A.Start", "C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
    // Disabled before its first frame, a component starts when it is enabled again, not before.
    Probe* d = AddProbe(GameObject::Create("D"), "D", j);
    d->SetEnabled(false);
    h.Step();
    j.Take();
    d->SetEnabled(true);
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"D.OnEnable", "D.Start", "A.Update", "C.Update", "D.Update", "A.LateUpdate",
                               "C.LateUpdate", "D.LateUpdate"}));
}

// Moved out from under a destroyed parent in the middle of a frame, an object is normal again for the rest of
// that frame; moved under one, it misses the rest of the frame.
TEST(ComponentClass, GoingFollowsTheObjectsPlaceWithinTheFrame) {
    Journal j;
    Harness h;
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* out = GameObject::Create("Out", doomed);
    GameObject* in = GameObject::Create("In");
    Probe* driver = AddProbe(GameObject::Create("Driver"), "Driver", j);
    AddProbe(out, "Out", j);
    AddProbe(in, "In", j);
    Probe* self = AddProbe(GameObject::Create("Self"), "Self", j);
    h.Step();
    driver->onUpdate = [&](Probe& p) {
        p.onUpdate = nullptr;
        engine::Destroy(doomed);
        out->transform->SetParent(nullptr);
        in->transform->SetParent(doomed->transform);
        engine::Destroy(self);
    };
    j.Take();
    h.Step();
    // (A destroyed component goes before the objects destroyed in the same frame.)
    EXPECT_EQ(j.Take(), (Calls{"Driver.Update", "Out.Update", "Driver.LateUpdate", "Out.LateUpdate",
                               "Self.OnDisable", "Self.OnDestroy", "In.OnDisable", "In.OnDestroy"}));
    h.Step();
    EXPECT_EQ(j.Take(), (Calls{"Driver.Update", "Out.Update", "Driver.LateUpdate", "Out.LateUpdate"}));
}

}  // namespace
