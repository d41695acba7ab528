/*
 * Checks bindings, which pair a target object with a "Type.Method" name and an optional constant
 * argument, and the lists that call them in order. Test components record each call as text in a
 * shared list, and the tests compare that record with the expected sequence. The first group
 * covers bindings from asset files and from code, copies of templates, and targets that are gone.
 * The second works on a list that is edited by its own handlers while it is being invoked.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/core/AllocationCounter.h"
#include "tests/engine/data/TestTypes.h"

namespace {

class BindingTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The record belongs to the type, not to an object, so calls from an earlier test would
        // otherwise still be in it.
        TestReceiver::Calls().clear();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(BindingTest, AuthoredBindingsCallTheirMethodsInOrderWithTheirArgument) {
    GameObject* buttons = Instantiate(Resources::Load("Templates/Buttons"));
    ASSERT_NE(buttons, nullptr);
    auto* panel = buttons->transform()->Find("Panel")->gameObject()->GetComponent<TestUnit>();
    panel->onDone.Invoke();
    // Loud.Ping appears twice because two bindings, one naming TestLoudReceiver and one naming
    // TestReceiver, reach the same component; the test of missing components below removes it and
    // sees both fail.
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Left.Add(1)", "Left.Add(-1)", "Left.Scale(2)", "Left.Scale(0.5)",
                                            "Left.Flag(True)", "Left.Say(hi)", "Left.Add(0)", "Loud.Ping",
                                            "Loud.Ping"}));
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(BindingTest, TheCopysBindingsCallTheCopyNotTheTemplate) {
    GameObject* tmpl = Resources::Load("Levels/Level_1");
    GameObject* a = Instantiate(tmpl);
    GameObject* b = Instantiate(tmpl);
    // Both copies would record the same name; renaming one receiver shows which copy each call
    // reached.
    b->transform()->Find("Receiver")->gameObject()->name = "Other receiver";
    a->GetComponent<TestUnit>()->onDone.Invoke();
    b->GetComponent<TestUnit>()->onDone.Invoke();
    EXPECT_EQ(TestReceiver::Calls(),
              (Calls{"Receiver.Add(-1)", "Receiver.Ping", "Other receiver.Add(-1)", "Other receiver.Ping"}));
}

TEST_F(BindingTest, DestroyedTargetIsSkippedAndAMissingComponentIsLogged) {
    GameObject* buttons = Instantiate(Resources::Load("Templates/Buttons"));
    auto* panel = buttons->transform()->Find("Panel")->gameObject()->GetComponent<TestUnit>();
    GameObject* left = buttons->transform()->Find("Left")->gameObject();
    GameObject* loud = buttons->transform()->Find("Loud")->gameObject();
    Object::Destroy(left);
    // Removes just the component; the object Loud stays alive. That is the difference under test:
    // a vanished object is skipped silently, a living one without the component is logged.
    Object::Destroy(loud->GetComponent<TestLoudReceiver>());
    StepFrames(1);
    panel->onDone.Invoke();
    EXPECT_TRUE(TestReceiver::Calls().empty());
    // The seven bindings to Left add nothing to the log; the two lines are those of Loud, in list
    // order.
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[0], "Binding 'TestLoudReceiver.Ping' on 'Loud': object 'Loud' has no TestLoudReceiver");
    EXPECT_EQ(log->lines[1], "Binding 'TestReceiver.Ping' on 'Loud': object 'Loud' has no TestReceiver");
}

TEST_F(BindingTest, BindingsMadeInCodeWork) {
    GameObject* go = Create("Coded");
    go->AddComponent<TestReceiver>();
    BindingList list;
    list.Add({go, "TestReceiver.Say", BindingArgument::Of(std::string("yo"))});
    list.Add({go, "TestReceiver.Nope", {}});
    // The unknown method must not keep the valid binding in the same list from being called.
    list.Invoke();
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Coded.Say(yo)"}));
    EXPECT_TRUE(log->Contains("Binding 'TestReceiver.Nope' on 'Coded': unknown method 'Nope' of TestReceiver"));
}

TEST_F(BindingTest, ARuntimeValueGoesToBindingsWithoutAConstant) {
    // a slider passes its value, a toggle its state; constants still win
    GameObject* go = Create("Panel");
    go->AddComponent<TestReceiver>();
    BindingList list;
    list.Add({go, "TestReceiver.Scale", {}});
    list.Add({go, "TestReceiver.Add", {}});
    list.Add({go, "TestReceiver.Add", BindingArgument::Of(-1)});
    list.Add({go, "TestReceiver.Flag", {}});
    // The value is converted to what each method takes: Scale gets 2.9, Add gets 2 because the
    // fraction is cut off and not rounded, and Flag gets true for a value other than zero. The
    // binding with the constant -1 ignores it.
    list.Invoke(2.9f);
    // A bool converts the other way, so Scale and Add both get 1.
    list.Invoke(true);
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Panel.Scale(2.9)", "Panel.Add(2)", "Panel.Add(-1)", "Panel.Flag(True)",
                                            "Panel.Scale(1)", "Panel.Add(1)", "Panel.Add(-1)", "Panel.Flag(True)"}));
}

TEST_F(BindingTest, AHandlerMayDestroyTheListsOwner) {
    // The list lives in a component of the object the handler destroys.
    GameObject* go = Create("Owner");
    go->AddComponent<TestReceiver>();
    auto* unit = go->AddComponent<TestUnit>();
    unit->onDone.Add({go, "TestReceiver.Ping", {}});
    unit->onDone.Add({go, "TestReceiver.DestroySelf", {}});
    unit->onDone.Add({go, "TestReceiver.Ping", {}});
    // After the second binding the list itself is gone, so Invoke may not read it to look for a
    // third. The test does not touch unit or go after this call either.
    unit->onDone.Invoke();
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Owner.Ping"}));
}

}  // namespace

namespace {

class BindingListTest : public BindingTest {
protected:
    // An object with a TestUnit (whose onDone is the list), a TestReceiver
    // and a TestListEditor that edits that list.
    TestUnit* MakeList(const char* name = "L") {
        GameObject* go = Create(name);
        go->AddComponent<TestReceiver>();
        auto* unit = go->AddComponent<TestUnit>();
        // Gives the editor the unit whose list it changes, so a handler called from that list can
        // edit it in the middle of an Invoke.
        go->AddComponent<TestListEditor>()->unit = unit;
        return unit;
    }
};

TEST_F(BindingListTest, InvokingAllocatesNothing) {
    TestUnit* unit = MakeList();
    GameObject* go = unit->gameObject();
    unit->onDone.Add({go, "TestListEditor.Count", BindingArgument::Of(1)});
    unit->onDone.Add({go, "TestListEditor.Count", BindingArgument::Of(2.5f)});
    unit->onDone.Add({go, "TestListEditor.Hear", BindingArgument::Of(std::string("short"))});
    unit->onDone.Add({go, "TestListEditor.Count", {}});
    TestListEditor::Heard() = 0;
    // A warm-up call outside the measured scope, so that work done once on first use is not
    // counted as an allocation per call.
    unit->onDone.Invoke(3);
    AllocationScope scope;
    for (int i = 0; i < 100; ++i) unit->onDone.Invoke(3);
    EXPECT_EQ(scope.Made(), 0);
    // 101 is the warm-up plus the 100 measured calls. Each adds 1, then 2 from 2.5 cut to an int,
    // 5 for the length of "short", and 3 from the runtime value: 11 per call, 1111 in total.
    EXPECT_EQ(TestListEditor::Heard(), 101 * (1 + 2 + 5 + 3));
}

TEST_F(BindingListTest, ABindingWhoseTargetIsGoneIsDropped) {
    TestUnit* unit = MakeList();
    GameObject* other = Create("Other");
    other->AddComponent<TestReceiver>();
    unit->onDone.Add({other, "TestReceiver.Ping", {}});
    unit->onDone.Add({unit->gameObject(), "TestReceiver.Ping", {}});
    Object::Destroy(other);
    StepFrames(1);
    unit->onDone.Invoke();
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"L.Ping"}));
    // The dead entry is removed from the list, not merely passed over, so later calls no longer
    // meet it.
    EXPECT_EQ(unit->onDone.size(), 1u);
}

TEST_F(BindingListTest, ChangesDuringInvokeAreDefined) {
    struct Case {
        const char* name;
        // Since -1 stands for no argument, the table cannot hold a negative constant.
        std::vector<std::pair<const char*, int>> bindings;  // method, argument (-1: none)
        Calls first, second;                                // calls of the first and the second Invoke
    };
    // Drop(n) removes by the index at that moment. In the first case Drop(2) removes Add 9 and Add
    // 4 slides to index 2 but still runs; in the second Invoke, Drop(2) then removes Add 4 before
    // its turn. In the second case Drop(1) removes itself and Drop(0) the entry before it, yet Add
    // 2 is neither skipped nor repeated. In the nested case the inner call removes Add 4, so the
    // outer Drop(3) finds no index 3 and changes nothing.
    std::vector<Case> cases = {
        {"removes a later binding: not called",
         {{"TestReceiver.Ping", -1}, {"TestListEditor.Drop", 2}, {"TestReceiver.Add", 9}, {"TestReceiver.Add", 4}},
         {"L.Ping", "Drop(2)", "L.Add(4)"},
         {"L.Ping", "Drop(2)"}},
        {"removes itself and the one before: the rest run once",
         {{"TestReceiver.Add", 1}, {"TestListEditor.Drop", 1}, {"TestListEditor.Drop", 0}, {"TestReceiver.Add", 2}},
         {"L.Add(1)", "Drop(1)", "Drop(0)", "L.Add(2)"},
         {"Drop(0)", "L.Add(2)"}},
        {"adds a binding: called from the next Invoke on",
         {{"TestListEditor.AddPing", -1}, {"TestReceiver.Add", 1}},
         {"AddPing", "L.Add(1)"},
         {"AddPing", "L.Add(1)", "L.Ping"}},
        {"clears the list: nothing more",
         {{"TestReceiver.Add", 1}, {"TestListEditor.ClearList", -1}, {"TestReceiver.Add", 2}},
         {"L.Add(1)", "ClearList"},
         {}},
        {"nested Invoke: calls everything once, a removal there holds for the outer one",
         {{"TestReceiver.Add", 1}, {"TestListEditor.Nest", -1}, {"TestListEditor.Drop", 3}, {"TestReceiver.Add", 4}},
         {"L.Add(1)", "(", "L.Add(1)", "Drop(3)", ")", "Drop(3)"},
         {"L.Add(1)", "Drop(3)"}},
    };
    for (const Case& c : cases) {
        TestUnit* unit = MakeList();
        for (auto& [method, argument] : c.bindings)
            unit->onDone.Add({unit->gameObject(), method, argument < 0 ? BindingArgument{} : BindingArgument::Of(argument)});
        TestReceiver::Calls().clear();
        unit->onDone.Invoke();
        EXPECT_EQ(TestReceiver::Calls(), c.first) << c.name;
        TestReceiver::Calls().clear();
        // Runs on the list as the first Invoke left it, which shows that edits made during a call
        // last, and that a binding added then is now called.
        unit->onDone.Invoke();
        EXPECT_EQ(TestReceiver::Calls(), c.second) << c.name;
        Object::DestroyImmediate(unit->gameObject());
    }
}

}  // namespace
