/*
 * Registers the test components and data assets with the reflection system by tying text names to
 * member pointers and enumerators, and defines the two statics that receiver methods write to.
 * Bindings name their target in text, as in "TestReceiver.Ping", so the strings here must match
 * those used elsewhere. Log and counter live for the whole process and nothing here resets them,
 * so one test's entries remain for the next.
 */
#include "tests/engine/data/TestTypes.h"

// The list is built on the first call and returned by reference. TestListEditor logs into this
// same list, so entries from both classes appear in call order.
std::vector<std::string>& TestReceiver::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

FW_REFLECT_ENUM(TestElement) {
    type.Value("Physical", TestElement::Physical).Value("Fire", TestElement::Fire).Value("Ice", TestElement::Ice);
}

FW_REFLECT(TestEffect) {
    type.Field("damage", &TestEffect::damage)
        .Field("element", &TestEffect::element)
        .Field("templateRoot", &TestEffect::templateRoot)
        .Field("next", &TestEffect::next);
}

FW_REFLECT(TestOtherAsset) { type.Field("count", &TestOtherAsset::count); }

FW_REFLECT(TestUnit::Stats) {
    type.Field("health", &TestUnit::Stats::health)
        .Field("armor", &TestUnit::Stats::armor)
        .Field("resist", &TestUnit::Stats::resist);
}

// The counters and flags that Awake and OnEnable write (awakeLevel, enableCount and so on) are not
// registered.
FW_REFLECT(TestUnit) {
    type.Field("level", &TestUnit::level)
        .Field("speed", &TestUnit::speed)
        .Field("flying", &TestUnit::flying)
        .Field("label", &TestUnit::label)
        .Field("element", &TestUnit::element)
        .Field("size", &TestUnit::size)
        .Field("offset", &TestUnit::offset)
        .Field("facing", &TestUnit::facing)
        .Field("tint", &TestUnit::tint)
        .Field("falloff", &TestUnit::falloff)
        .Field("glow", &TestUnit::glow)
        .LayerField("layerIndex", &TestUnit::layerIndex)
        .Field("mask", &TestUnit::mask)
        .Field("singleMask", &TestUnit::singleMask)
        .Field("head", &TestUnit::head)
        .Field("buddy", &TestUnit::buddy)
        .Field("spawnTemplate", &TestUnit::spawnTemplate)
        .Field("waypoints", &TestUnit::waypoints)
        .Field("numbers", &TestUnit::numbers)
        .Field("effect", &TestUnit::effect)
        .Field("effects", &TestUnit::effects)
        .Field("onDone", &TestUnit::onDone)
        .Field("stats", &TestUnit::stats)
        .Field("_secret", &TestUnit::_secret);
}

FW_REFLECT(TestRoute::Stop) {
    type.Field("at", &TestRoute::Stop::at).Field("unit", &TestRoute::Stop::unit).Field("wait", &TestRoute::Stop::wait);
}

FW_REFLECT(TestRoute) { type.Field("stops", &TestRoute::stops); }

FW_REFLECT(TestReceiver) {
    type.Method("Ping", &TestReceiver::Ping)
        .Method("Add", &TestReceiver::Add)
        .Method("Scale", &TestReceiver::Scale)
        .Method("Flag", &TestReceiver::Flag)
        .Method("Say", &TestReceiver::Say)
        .Method("DestroySelf", &TestReceiver::DestroySelf);
}

// A plain number, apart from the Calls log, so adding to it allocates nothing. Count(5) followed
// by Hear("abc") raises it by 8.
long& TestListEditor::Heard() {
    static long heard = 0;
    return heard;
}

FW_REFLECT(TestListEditor) {
    type.Field("unit", &TestListEditor::unit)
        .Method("Count", &TestListEditor::Count)
        .Method("Hear", &TestListEditor::Hear)
        .Method("Drop", &TestListEditor::Drop)
        .Method("AddPing", &TestListEditor::AddPing)
        .Method("ClearList", &TestListEditor::ClearList)
        .Method("Nest", &TestListEditor::Nest);
}

FW_REFLECT(TestLoudReceiver) { type.Base<TestReceiver>().Field("volume", &TestLoudReceiver::volume); }
