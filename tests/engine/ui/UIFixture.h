#pragma once
#include "engine/rendering/Screen.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UIBuilder.h"
#include "tests/support/SceneFixture.h"

/// A scene on a 540×960 screen: the reference 1080×1920 canvas at half
/// scale, so one pixel is two canvas units.
class UIFixture : public SceneFixture {
protected:
    static constexpr int kScreenW = 540;
    static constexpr int kScreenH = 960;

    void SetUp() override {
        SceneFixture::SetUp();
        _savedW = Screen::width;
        _savedH = Screen::height;
        _savedDpi = Screen::dpiScale;
        Screen::width = kScreenW;
        Screen::height = kScreenH;
        Screen::dpiScale = 1.0f;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Screen::width = _savedW;
        Screen::height = _savedH;
        Screen::dpiScale = _savedDpi;
    }

    EventSystem* AddEventSystem() { return Create("EventSystem")->AddComponent<EventSystem>(); }

    /// Canvas units of the default canvas to screen pixels.
    static Vector2 Px(Vector2 canvas) { return canvas * 0.5f; }

    // The pointer in canvas units; each takes effect in the next frame, stepped here.
    void Down(Vector2 canvas) {
        Vector2 p = Px(canvas);
        PointerDown(p.x, p.y);
        StepFrames(1);
    }
    void Move(Vector2 canvas) {
        Vector2 p = Px(canvas);
        PointerMove(p.x, p.y);
        StepFrames(1);
    }
    void Up() {
        PointerUp();
        StepFrames(1);
    }
    void Tap(Vector2 canvas) {
        Down(canvas);
        Up();
    }

private:
    int _savedW = 0, _savedH = 0;
    float _savedDpi = 1.0f;
};
