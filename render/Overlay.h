#pragma once
#include <functional>
#include <string>

class QuadBatch;

/// Named 2D drawing passes run after the 3D scene each frame (UI canvases,
/// debug text), in the order they were added.
struct Overlay {
    using Pass = std::function<void(QuadBatch& batch, int width, int height)>;
    /// Adds or replaces the pass of that name.
    static void Add(const std::string& name, Pass pass);
    static void Remove(const std::string& name);
    static void Clear();
    static void Run(QuadBatch& batch, int width, int height);
};
