#include "engine/input/Input.h"

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct InputState {
    // raw, written by the platform
    bool pointerPressed = false;
    bool pointerDownLatched = false;  // a press arrived since the last frame
    bool pointerUpLatched = false;    // a release arrived since the last frame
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
    if (pressed && !s.pointerPressed) s.pointerDownLatched = true;
    if (!pressed && s.pointerPressed) s.pointerUpLatched = true;
    s.pointerPressed = pressed;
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
    s.down = s.pointerDownLatched;
    s.up = s.pointerUpLatched;
    // a tap shorter than a frame is still held for the frame it went down
    s.held = s.pointerPressed || s.down;
    s.pointerDownLatched = s.pointerUpLatched = false;
    for (int i = 1; i < kKeys; ++i) {
        s.keyDown[i] = s.keyDownLatched[i];
        s.keyUp[i] = s.keyUpLatched[i];
        s.keyHeld[i] = s.keyRaw[i] || s.keyDown[i];
        s.keyDownLatched[i] = s.keyUpLatched[i] = false;
    }
}

void Input::Reset() { S() = InputState{}; }
