/*
 * Merges touch and mouse into Input's single pointer. _touchActive and _mouseDown say who holds it
 * and are never both set: a touch start clears the mouse, and a mouse press is refused during a
 * touch. _last keeps the latest position so that ReleaseAll can let go there.
 */
#include "platform/web/PointerRouter.h"

#include "engine/input/Input.h"

void PointerRouter::SetCanvasSize(int pixelWidth, int pixelHeight, float cssWidth, float cssHeight) {
    _pixelHeight = pixelHeight;
    _scaleX = cssWidth > 0.0f ? static_cast<float>(pixelWidth) / cssWidth : 1.0f;
    _scaleY = cssHeight > 0.0f ? static_cast<float>(pixelHeight) / cssHeight : 1.0f;
}

Vector2 PointerRouter::ToCanvasPixels(float x, float y) const {
    // With a 390x844 box on 1170x2532 pixels both scales are 3, so (10, 20) becomes (30, 2532 -
    // 60) = (30, 2472).
    return {x * _scaleX, static_cast<float>(_pixelHeight) - y * _scaleY};
}

void PointerRouter::OnTouch(TouchPhase phase, const Touch* touches, int count) {
    for (int i = 0; i < count; ++i) {
        const Touch& t = touches[i];
        if (!t.changed) continue;
        if (phase == TouchPhase::Start) {
            if (_touchActive) continue;
            // a finger takes over from a held mouse button
            if (_mouseDown) _mouseDown = false;
            _touchActive = true;
            _touchId = t.id;
            _last = ToCanvasPixels(t.x, t.y);
            Input::SetPointer(true, _last);
            continue;
        }
        // Ids, not array positions, identify the finger; End and Cancel both release it.
        if (!_touchActive || t.id != _touchId) continue;
        _last = ToCanvasPixels(t.x, t.y);
        if (phase == TouchPhase::Move) {
            Input::SetPointerPosition(_last);
        } else {
            _touchActive = false;
            Input::SetPointer(false, _last);
        }
    }
}

void PointerRouter::OnMouseDown(int button, float x, float y) {
    if (button != 0 || _touchActive || _mouseDown) return;
    _mouseDown = true;
    _last = ToCanvasPixels(x, y);
    Input::SetPointer(true, _last);
}

void PointerRouter::OnMouseUp(int button, float x, float y) {
    // Also ignores the release of a button whose press a finger took over, so the finger's press
    // goes on.
    if (button != 0 || !_mouseDown) return;
    _mouseDown = false;
    _last = ToCanvasPixels(x, y);
    Input::SetPointer(false, _last);
}

void PointerRouter::OnMouseMove(float x, float y) {
    if (_touchActive) return;
    _last = ToCanvasPixels(x, y);
    Input::SetPointerPosition(_last);
}

void PointerRouter::ReleaseAll() {
    if (!_touchActive && !_mouseDown) return;
    _touchActive = false;
    _mouseDown = false;
    Input::SetPointer(false, _last);
}
