#pragma once
// Small component and data-asset types for the data tests.
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Behaviour.h"

/// Stands for a layer-mask type of another module (stored as an int bitmask).
struct TestMask {
    int value = 0;
};
template <>
struct FieldTypeFor<TestMask> {
    static constexpr bool defined = true;
    static const FieldType* Get() { return LayerMaskFieldType<TestMask, &TestMask::value>(); }
};

enum class TestElement { Physical = 0, Fire = 1, Ice = 2 };

class TestEffect : public DataAsset {
public:
    float damage = 1.0f;
    TestElement element = TestElement::Physical;
    Ref<GameObject> templateRoot;  // a template root
    AssetRef<TestEffect> next;     // assets may name each other
};

class TestOtherAsset : public DataAsset {
public:
    int count = 0;
    std::vector<std::string> Check() const override {
        if (count > 3) return {"count " + std::to_string(count) + " is above 3"};
        return {};
    }
};

class TestUnit : public Behaviour {
    FW_REFLECTED;

public:
    struct Stats {
        float health = 100.0f;
        int armor = 0;
        std::vector<float> resist;
    };

    int level = 1;
    float speed = 2.5f;
    bool flying = false;
    std::string label = "unit";
    TestElement element = TestElement::Physical;
    Vector2 size{1, 1};
    Vector3 offset;
    Quaternion facing;
    Color tint = Color::white();
    AnimationCurve falloff;
    Gradient glow;
    int layerIndex = 0;
    TestMask mask;
    TestMask singleMask;
    Ref<Transform> head;
    Ref<TestUnit> buddy;
    Ref<GameObject> spawnTemplate;
    std::vector<Ref<GameObject>> waypoints;
    std::vector<int> numbers;
    AssetRef<TestEffect> effect;
    std::vector<AssetRef<TestEffect>> effects;
    BindingList onDone;
    Stats stats;

    // What Awake saw (fields and references must be in place by then).
    int awakeLevel = -1;
    bool awakeHeadSet = false;
    int awakeCount = 0;
    int enableCount = 0;

    void Awake() override {
        ++awakeCount;
        awakeLevel = level;
        awakeHeadSet = head != nullptr;
    }
    void OnEnable() override { ++enableCount; }

    const Stats& stats_() const { return stats; }
    int secret() const { return _secret; }

private:
    int _secret = 7;
};

/// A list of records that hold references (waypoints with what waits there).
class TestRoute : public Behaviour {
public:
    struct Stop {
        Ref<Transform> at;
        Ref<TestUnit> unit;
        float wait = 0.0f;
    };
    std::vector<Stop> stops;
};

/// Records the calls that bindings make.
class TestReceiver : public Behaviour {
public:
    static std::vector<std::string>& Calls();

    void Ping() { Calls().push_back(name() + ".Ping"); }
    void Add(int n) { Calls().push_back(name() + ".Add(" + std::to_string(n) + ")"); }
    void Scale(float f) { Calls().push_back(name() + ".Scale(" + ToText(f) + ")"); }
    void Flag(bool b) { Calls().push_back(name() + ".Flag(" + ToText(b) + ")"); }
    void Say(const std::string& s) { Calls().push_back(name() + ".Say(" + s + ")"); }
    void DestroySelf() { Object::DestroyImmediate(gameObject()); }
};

/// Derived type: inherits TestReceiver's methods and adds a field.
class TestLoudReceiver : public TestReceiver {
public:
    int volume = 3;
};

/// Changes the bindings of unit's onDone from inside one of their calls,
/// and counts calls without allocating.
class TestListEditor : public Behaviour {
public:
    static long& Heard();
    Ref<TestUnit> unit;

    void Count(int n) { Heard() += n; }
    void Hear(const std::string& s) { Heard() += static_cast<long>(s.size()); }
    void Drop(int index) {
        Calls().push_back("Drop(" + std::to_string(index) + ")");
        if (unit) unit->onDone.RemoveAt(static_cast<size_t>(index));
    }
    void AddPing() {
        Calls().push_back("AddPing");
        if (unit) unit->onDone.Add({gameObject(), "TestReceiver.Ping", {}});
    }
    void ClearList() {
        Calls().push_back("ClearList");
        if (unit) unit->onDone.Clear();
    }
    /// Invokes the list again from inside its own call, once.
    void Nest() {
        if (_nested || !unit) return;
        _nested = true;
        Calls().push_back("(");
        unit->onDone.Invoke();
        Calls().push_back(")");
    }

private:
    static std::vector<std::string>& Calls() { return TestReceiver::Calls(); }
    bool _nested = false;
};

/// A component type nobody registered.
class TestUnregistered : public Behaviour {};
