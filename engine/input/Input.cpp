#include "engine/input/Input.h"

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kMaxPointerEdgesPending = 8;

struct InputState {
    // raw, written by the platform
    bool pointerPressed = false;
    // presses and releases not yet handed to a frame, in arrival order (they
    // alternate, so their count tells them apart)
    int pointerEdgesPending = 0;
    // the pointer as the frames were told (pressed after the last edge handed over)
    bool pointerReported = false;
    Vector2 position;
    std::array<bool, kKeys> keyRaw{};
    std::array<bool, kKeys> keyDownLatched{};
    std::array<bool, kKeys> keyUpLatched{};
    // this frame
    bool held = false, down = false, up = false;
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
};

InputState& S() {
    static InputState s;
    return s;
}

int Index(KeyCode k) {
    int i = static_cast<int>(k);
    return (i > 0 && i < kKeys) ? i : 0;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector3 Input::mousePosition() { return Vector3(S().position.x, S().position.y, 0.0f); }
bool Input::GetKey(KeyCode key) { return Index(key) && S().keyHeld[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Index(key) && S().keyDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Index(key) && S().keyUp[Index(key)]; }

void Input::SetPointer(bool pressed, Vector2 positionPixels) {
    InputState& s = S();
    s.position = positionPixels;
    if (pressed == s.pointerPressed) return;
    s.pointerPressed = pressed;
    // a long stall keeps its last few taps, one handed out per frame; older
    // ones go in pairs, so that what is left still alternates
    if (++s.pointerEdgesPending > kMaxPointerEdgesPending) s.pointerEdgesPending -= 2;
}

void Input::SetPointerPosition(Vector2 positionPixels) { S().position = positionPixels; }

void Input::SetKey(KeyCode key, bool pressed) {
    int i = Index(key);
    if (!i) return;
    InputState& s = S();
    if (pressed && !s.keyRaw[i]) s.keyDownLatched[i] = true;
    if (!pressed && s.keyRaw[i]) s.keyUpLatched[i] = true;
    s.keyRaw[i] = pressed;
}

void Input::BeginFrame() {
    InputState& s = S();
    // At most one press and its release per frame, in the order they came: a
    // tap shorter than a frame is a down and an up (held for that frame); a
    // release and a new press within one frame are an up, then a down in the
    // next frame, so that the new press is not taken for part of the old one.
    s.down = s.up = false;
    if (s.pointerEdgesPending > 0 && !s.pointerReported) {
        s.down = true;
        s.pointerReported = true;
        --s.pointerEdgesPending;
    }
    if (s.pointerEdgesPending > 0 && s.pointerReported) {
        s.up = true;
        s.pointerReported = false;
        --s.pointerEdgesPending;
    }
    s.held = s.pointerReported || s.down;
    for (int i = 1; i < kKeys; ++i) {
        s.keyDown[i] = s.keyDownLatched[i];
        s.keyUp[i] = s.keyUpLatched[i];
        s.keyHeld[i] = s.keyRaw[i] || s.keyDown[i];
        s.keyDownLatched[i] = s.keyUpLatched[i] = false;
    }
}

void Input::Reset() { S() = InputState{}; }

Input::RawPointer Input::GetRawPointer() {
    const InputState& s = S();
    return {s.pointerPressed, s.pointerEdgesPending, s.pointerReported, s.position};
}

void Input::SetRawPointer(const RawPointer& pointer) {
    InputState& s = S();
    s.pointerPressed = pointer.pressed;
    s.pointerEdgesPending =
        pointer.edgesPending < 0 ? 0 : (pointer.edgesPending > kMaxPointerEdgesPending ? kMaxPointerEdgesPending : pointer.edgesPending);
    s.pointerReported = pointer.reported;
    s.position = pointer.position;
}
