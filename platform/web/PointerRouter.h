#pragma once
#include "engine/math/Vector2.h"

/// Turns the page's touch and mouse events into the one primary pointer of
/// engine/input. The first finger down becomes the pointer until it lifts
/// (other fingers are ignored meanwhile); the left mouse button serves when
/// no finger is down. Positions arrive in CSS pixels from the canvas's top
/// left and leave in canvas pixels from its bottom left.
class PointerRouter {
public:
    enum class TouchPhase { Start, Move, End, Cancel };
    /// One finger of a touch event; changed: it started, moved or ended in
    /// this event (the others are only still down).
    struct Touch {
        long id = 0;
        float x = 0.0f, y = 0.0f;
        bool changed = false;
    };

    /// The canvas's size: its drawing buffer in pixels and its box on the
    /// page in CSS pixels (the two differ by the device pixel ratio).
    void SetCanvasSize(int pixelWidth, int pixelHeight, float cssWidth, float cssHeight);

    /// One touch event with every finger it lists.
    void OnTouch(TouchPhase phase, const Touch* touches, int count);
    /// button 0 is the left button; others are ignored.
    void OnMouseDown(int button, float x, float y);
    void OnMouseUp(int button, float x, float y);
    void OnMouseMove(float x, float y);
    /// The page lost focus or was hidden: a held pointer is released where
    /// it was (a finger lifted outside the page never reports its end).
    void ReleaseAll();

    bool touchActive() const { return _touchActive; }
    bool mouseActive() const { return _mouseDown; }
    /// CSS pixels from the top left to canvas pixels from the bottom left.
    Vector2 ToCanvasPixels(float x, float y) const;

private:
    int _pixelHeight = 1;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    bool _touchActive = false;
    long _touchId = 0;
    bool _mouseDown = false;
    Vector2 _last;
};
