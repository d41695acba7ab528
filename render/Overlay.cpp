/*
 * Keeps a process-wide list of named drawing passes and calls them in list order with the batch
 * and target size.
 */
#include "render/Overlay.h"

#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::string, Overlay::Pass>>& Passes() {
    static std::vector<std::pair<std::string, Overlay::Pass>> passes;
    return passes;
}
}  // namespace

void Overlay::Add(const std::string& name, Pass pass) {
    for (auto& p : Passes())
        if (p.first == name) {
            // Replacing in place keeps the pass's position in the drawing order.
            p.second = std::move(pass);
            return;
        }
    Passes().emplace_back(name, std::move(pass));
}

void Overlay::Remove(const std::string& name) {
    auto& v = Passes();
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].first == name) {
            v.erase(v.begin() + static_cast<long>(i));
            return;
        }
}

void Overlay::Clear() { Passes().clear(); }

void Overlay::Run(QuadBatch& batch, int width, int height) {
    // a pass may add or remove passes; run over a copy
    auto passes = Passes();
    // Changes made by a pass show from the next Run; one removed meanwhile still runs here. Empty
    // functions are skipped, as calling one throws.
    for (auto& p : passes)
        if (p.second) p.second(batch, width, height);
}
