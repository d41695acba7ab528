// UI cost of a phone screen: a screen-space canvas of panels, buttons,
// masked bars and labels plus world-space bars over figures. Per frame: the
// event system's routing of a held, moving pointer (one raycast) and the
// UI drawing (world-space and screen-space canvases). Reports allocations
// per frame (a steady frame should make none), graphics, quads and draw
// calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "AllocationCount.h"
#include "BenchContext.h"

namespace {


// Both anchors get the same point, so an element is described by one anchor, an offset from it and
// a fixed size. No scene is passed: the callers here hand in a parent that already belongs to one.
RectTransform* Element(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create("e", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Adds the image to the object that already carries the rect, so one element can hold a graphic
// together with a mask or a button.
Image* AddImage(RectTransform* rt, const char* sprite, Image::Type type, Color c) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::Find(sprite);
    img->type = type;
    img->color = c;
    return img;
}

void AddLabel(RectTransform* rt, const char* text, int size) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = FontStyle::Bold;
    // Leaves the label out of pointer raycasts, so a press on a button's caption reaches the
    // button underneath.
    t->raycastTarget = false;
}

/// A masked frame with a fill moved inside it.
void Bar(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, float fill) {
    // The frame's image gives the mask its shape, so the image and the mask sit on the same object
    // and the fill is made a child of it.
    RectTransform* frame = Element(parent, anchor, pos, size);
    AddImage(frame, "UI/RoundedRect", Image::Type::Sliced, Color(0, 0, 0, 0.5f));
    frame->gameObject()->AddComponent<Mask>();
    // The fill keeps the full size of the frame and is shifted left by the missing part; the mask
    // cuts off what sticks out. With fill 0.6 and width 700 the offset is -280, which leaves 420
    // visible. fill is expected between 0 and 1.
    RectTransform* f = Element(frame->transform(), {0.5f, 0.5f}, {-(1 - fill) * size.x, 0}, size);
    AddImage(f, "UI/RoundedRect", Image::Type::Sliced, Color(1, 0.8f, 0.2f));
}

// Builds one canvas that keeps the default render mode, plus one world-space canvas per figure.
// With figures at 0 the last loop does nothing and only the screen canvas remains.
void BuildScreen(Scene& s, int figures) {
    GameObject* cam = s.CreateGameObject("cam");
    cam->transform()->SetPosition(Vector3(0, 6, -8));
    cam->transform()->SetEulerAngles(Vector3(30, 0, 0));
    cam->AddComponent<Camera>();
    s.CreateGameObject("events")->AddComponent<EventSystem>();

    GameObject* root = s.CreateGameObject("canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Transform* c = root->transform();
    Bar(c, {0.5f, 1}, {0, -300}, {700, 56}, 0.6f);
    RectTransform* money = Element(c, {1, 1}, {-220, -90}, {360, 110});
    AddImage(money, "UI/RoundedRect", Image::Type::Sliced, Color(0, 0, 0, 0.45f));
    AddLabel(Element(money->transform(), {0.5f, 0.5f}, {30, 0}, {240, 100}), "1250", 64);
    AddLabel(Element(c, {0.5f, 1}, {0, -200}, {800, 130}), "LEVEL 3", 96);
    RectTransform* panel = Element(c, {0.5f, 0.5f}, {0, 0}, {900, 1100});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
    AddImage(panel, "UI/RoundedRect", Image::Type::Sliced, Color::white());
    for (int i = 0; i < 6; ++i) {
        // Buttons are 160 apart and 130 high, which leaves gaps of 30. The offsets run from -120
        // to -920, within the panel's height of 1100.
        RectTransform* b = Element(panel->transform(), {0.5f, 1}, {0, -120.0f - 160.0f * i}, {700, 130});
        AddImage(b, "UI/Button", Image::Type::Sliced, Color(0.3f, 0.75f, 0.4f));
        b->gameObject()->AddComponent<Button>();
        AddLabel(Element(b->transform(), {0.5f, 0.5f}, {0, 6}, {700, 130}), "UPGRADE", 60);
    }
    for (int i = 0; i < figures; ++i) {
        GameObject* bar = s.CreateGameObject("bar");
        // Spreads the bars from x = -4 to x = 4, each one unit further back than the last.
        // std::max keeps the divisor at 1 or more: a single bar would otherwise divide by zero,
        // and lands at x = -4.
        bar->transform()->SetPosition(Vector3(-4.0f + 8.0f * i / std::max(1, figures - 1), 2, 4.0f + i));
        // The same 30 degree tilt as the camera, so the bars face it squarely.
        bar->transform()->SetEulerAngles(Vector3(30, 0, 0));
        // Brings canvas units down to world size: a bar of 200 by 40 becomes 2 by 0.4.
        bar->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        bar->AddComponent<RectTransform>()->sizeDelta = {200, 40};
        bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        Bar(bar->transform(), {0.5f, 0.5f}, {0, 0}, {200, 40}, 0.7f);
    }
}

void BM_UIFrame(benchmark::State& state) {
    if (!BenchContext().ok()) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    // Screen is shared, static state. It is set to the size passed to Render before the canvases
    // are built and stepped, so that layout and drawing agree.
    Screen::width = kBenchWidth;
    Screen::height = kBenchHeight;
    Scene scene(Scene::Kind::Live);
    BuildScreen(scene, static_cast<int>(state.range(0)));
    Renderer renderer;
    renderer.Init();
    BenchContext().Bind();
    // The pointer goes down before the warm-up frames, so handling the press falls outside the
    // measured loop, which sees only a held pointer.
    Input::SetPointer(true, {195, 300});
    for (int i = 0; i < 3; ++i) {  // uploads, font atlases, first presses
        scene.Step(1.0f / 60.0f);
        renderer.Render(&scene, kBenchWidth, kBenchHeight);
    }
    glFinish();
    long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        // Only the position changes, so the pointer stays down. x runs from 195 to 234 and then
        // starts again at 195, while y stays at 300.
        Input::SetPointerPosition({195.0f + static_cast<float>(frame++ % 40), 300.0f});  // a held finger moving
        long before = g_allocations.load(std::memory_order_relaxed);
        scene.Step(1.0f / 60.0f);
        renderer.Render(&scene, kBenchWidth, kBenchHeight);
        // Covers the scene step and the render together. The pointer update and glFinish lie
        // outside this count, though the benchmark's own time includes them.
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        glFinish();
    }
    // Input outlives this function, which the library may call several times, so the held pointer
    // is cleared before the next run.
    Input::Reset();
    const FrameStats& s = renderer.stats();
    state.counters["ui_graphics"] = s.uiGraphics;
    state.counters["quads"] = s.overlayQuads;
    state.counters["draw_calls"] = s.drawCalls;
    // An average, so rare allocations show as a fraction: 5 in 1,000 frames give 0.005.
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
// With 0 only the screen canvas is drawn; 20 adds as many world-space bars, so the difference
// between the two runs is the cost of those bars.
BENCHMARK(BM_UIFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
