#pragma once

class Scene;

/// A small scene shown when nothing else was booted: ground, a path, a few
/// figures made of primitives, a looping fountain of particles, a title line.
void BuildDemoScene(Scene& scene);
