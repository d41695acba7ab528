#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/TestTypes.h"

namespace {

class BindingTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TestReceiver::Calls().clear();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(BindingTest, AuthoredBindingsCallTheirMethodsInOrderWithTheirArgument) {
    GameObject* buttons = Instantiate(Resources::Load("Templates/Buttons"));
    ASSERT_NE(buttons, nullptr);
    auto* panel = buttons->transform()->Find("Panel")->gameObject()->GetComponent<TestUnit>();
    panel->onDone.Invoke();
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Left.Add(1)", "Left.Add(-1)", "Left.Scale(2)", "Left.Scale(0.5)",
                                            "Left.Flag(True)", "Left.Say(hi)", "Left.Add(0)", "Loud.Ping",
                                            "Loud.Ping"}));
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(BindingTest, TheCopysBindingsCallTheCopyNotTheTemplate) {
    GameObject* tmpl = Resources::Load("Levels/Level_1");
    GameObject* a = Instantiate(tmpl);
    GameObject* b = Instantiate(tmpl);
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
    Object::Destroy(loud->GetComponent<TestLoudReceiver>());
    StepFrames(1);
    panel->onDone.Invoke();
    EXPECT_TRUE(TestReceiver::Calls().empty());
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
    list.Invoke(2.9f);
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
    unit->onDone.Invoke();
    EXPECT_EQ(TestReceiver::Calls(), (Calls{"Owner.Ping"}));
}

}  // namespace
