/*
 * Checks how the registry's type descriptions read and write component fields by name, and how
 * object references are converted on assignment and redirected when an object is copied. The
 * fixture registers the shared test components and looks up the Mover description, which the tests
 * then apply to components they create on fresh objects. Writes go through SetField, whose result
 * tells acceptance from refusal, and the outcome is mostly read back from the C++ members.
 * Registration has to come before the lookup, since the description is dereferenced straight away.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/TestComponents.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

class ComponentRegistryTest : public ::testing::Test {
protected:
    // Registers first so that the lookup has an entry to dereference. It runs from a member
    // initialiser, so the description is ready before a test body starts.
    static const TypeInfo& RegisteredMover() {
        RegisterTestComponents();
        return *ComponentRegistry::Find("Mover");
    }
    Engine engine;
    const TypeInfo& mover = RegisteredMover();
};

}  // namespace

TEST_F(ComponentRegistryTest, FieldsAndPropertiesRoundTripThroughValues) {
    GameObject* object = GameObject::Create("a");
    auto* m = object->AddComponent<Mover>();
    EXPECT_TRUE(mover.SetField(*m, "speed", FieldValue(2.5f)));
    EXPECT_TRUE(mover.SetField(*m, "speed", FieldValue(4)));  // whole numbers fit float fields
    EXPECT_TRUE(mover.SetField(*m, "label", "north gate"));
    // An enum field takes its underlying number, and 5 is the value of Rock. Reading the field
    // back below gives the number 5 as well, not the name.
    EXPECT_TRUE(mover.SetField(*m, "kind", FieldValue(5)));
    EXPECT_TRUE(mover.SetField(*m, "health", FieldValue(-3)));  // through the setter, which clamps
    // A fraction is refused for a whole-number field instead of being rounded, and an unknown name
    // gives false instead of an error that stops the test.
    EXPECT_FALSE(mover.SetField(*m, "lives", FieldValue(1.5f)));
    EXPECT_FALSE(mover.SetField(*m, "nope", FieldValue(1)));
    EXPECT_EQ(m->Speed, 4.0f);
    EXPECT_EQ(m->Label, "north gate");
    EXPECT_EQ(m->Kind, PropKind::Rock);
    EXPECT_EQ(m->Health(), 0);
    EXPECT_EQ(*mover.GetField(*m, "health").As<int>(), 0);
    EXPECT_EQ(*mover.GetField(*m, "kind").As<int>(), 5);
}

TEST_F(ComponentRegistryTest, PartialRecordsSetOnlyTheNamedStructFields) {
    auto* m = GameObject::Create("a")->AddComponent<Mover>();
    // Neither value is the default, so the test can tell merging from replacing: a record that
    // names just the delay must leave the count at 7, not put it back to 1.
    m->First = {7, 2.0f};
    FieldRecord record;
    record.Add("delay", FieldValue(0.5f));
    ASSERT_TRUE(mover.SetField(*m, "first", FieldValue(record)));
    EXPECT_EQ(m->First.Count, 7);
    EXPECT_EQ(m->First.Delay, 0.5f);

    // List elements start from a default Wave, unlike the struct field above, which keeps what it
    // held. The empty record therefore gives a count of 1.
    FieldList waves{FieldValue(record), FieldValue(FieldRecord{})};
    ASSERT_TRUE(mover.SetField(*m, "waves", FieldValue(waves)));
    ASSERT_EQ(m->Waves.size(), 2u);
    EXPECT_EQ(m->Waves[0].Delay, 0.5f);
    EXPECT_EQ(m->Waves[1].Count, 1);  // defaults for what the record leaves out
}

TEST_F(ComponentRegistryTest, ReferenceFieldsTakeTheObjectOrItsComponentOfTheFieldsType) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* m = a->AddComponent<Mover>();
    auto* spinner = b->AddComponent<Spinner>();
    auto* other = b->AddComponent<Mover>();
    // The cast hides the concrete type, so the registry has to convert at run time: an object
    // given to a Spinner field becomes its Spinner, and a component given to an object field
    // becomes its owner.
    EXPECT_TRUE(mover.SetField(*m, "spin", FieldValue(static_cast<Object*>(b))));
    EXPECT_EQ(m->Spin.Get(), spinner);
    EXPECT_TRUE(mover.SetField(*m, "target", FieldValue(static_cast<Object*>(spinner))));
    EXPECT_EQ(m->Target.Get(), b);
    EXPECT_TRUE(mover.SetField(*m, "buddy", FieldValue(static_cast<Object*>(other))));
    EXPECT_EQ(m->Buddy, other);
    // A refused write leaves the earlier reference in place, while the null below is accepted and
    // clears it.
    EXPECT_FALSE(mover.SetField(*m, "buddy", FieldValue(static_cast<Object*>(spinner))));  // not a Mover
    EXPECT_EQ(m->Buddy, other);
    EXPECT_TRUE(mover.SetField(*m, "buddy", FieldValue(static_cast<Object*>(nullptr))));
    EXPECT_EQ(m->Buddy, nullptr);
}

TEST_F(ComponentRegistryTest, InstantiatePointsRegisteredReferencesIntoTheCopy) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    auto* m = root->AddComponent<Mover>();
    auto* spinner = child->AddComponent<Spinner>();
    m->Target = child;
    m->Spin = spinner;
    m->Buddy = m;
    // One entry lies inside the copied tree and one outside, so a single list shows both the
    // redirected and the untouched case.
    m->Drops = {child, outside};
    m->First.Count = 4;

    GameObject* copy = Instantiate(*root);
    auto* cm = copy->GetComponent<Mover>();
    // The root has one child, so index 0 in the copy is the counterpart of the original child.
    GameObject* copyChild = copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(cm->Target.Get(), copyChild);
    EXPECT_EQ(cm->Spin.Get(), copyChild->GetComponent<Spinner>());
    EXPECT_EQ(cm->Buddy, cm);
    EXPECT_EQ(cm->Drops, (std::vector<GameObject*>{copyChild, outside}));  // outside the copy: unchanged
    EXPECT_EQ(cm->First.Count, 4);
    // Redirecting the copy must not write through to the original.
    EXPECT_EQ(m->Target.Get(), child);
}

TEST_F(ComponentRegistryTest, RegisteringAgainReplacesTheFields) {
    // The count is taken by value before registering again. If fields were appended instead of
    // replaced, the second count would be twice the first.
    const std::size_t fields = mover.Fields().size();
    RegisterTestComponents();
    EXPECT_EQ(ComponentRegistry::Find("Mover")->Fields().size(), fields);
    EXPECT_EQ(ComponentRegistry::TypeName(typeid(Spinner)), "Spinner");
    EXPECT_EQ(ComponentRegistry::TypeName(typeid(GameObject)), "GameObject");
}

namespace {
// Adds one member to Mover, so one registered field comes from the base and one from the derived
// type.
struct Sprinter : Mover {
    float Boost = 1.0f;
};
}  // namespace

TEST_F(ComponentRegistryTest, FieldsTakeTheMembersOwnNameAndMayBeInherited) {
    // The macro uses the member's spelling, hence "Speed" here against the "speed" that Mover
    // registers by hand. Mover's own registered fields are not taken over, so the list holds
    // exactly these two.
    ComponentRegistry::Register<Sprinter>("Sprinter").TAVRILL_FIELD(Sprinter, Speed).TAVRILL_FIELD(Sprinter, Boost);
    const TypeInfo& sprinter = *ComponentRegistry::Find("Sprinter");
    ASSERT_EQ(sprinter.Fields().size(), 2u);
    EXPECT_EQ(sprinter.Fields()[0].Name, "Speed");
    EXPECT_EQ(sprinter.Fields()[1].Name, "Boost");

    auto* s = GameObject::Create("a")->AddComponent<Sprinter>();
    EXPECT_TRUE(sprinter.SetField(*s, "Speed", FieldValue(3.0f)));  // a member of the base
    EXPECT_TRUE(sprinter.SetField(*s, "Boost", FieldValue(2.0f)));
    EXPECT_EQ(s->Speed, 3.0f);
    EXPECT_EQ(s->Boost, 2.0f);
}
