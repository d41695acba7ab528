/*
 * Routes vibration requests to one process-wide backend that can be swapped at run time.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Debug.h"

namespace {
std::unique_ptr<HapticBackend>& Backend() {
    // Allocated once and not deleted, so the backend is still there for calls made during static
    // destruction.
    static auto* b = new std::unique_ptr<HapticBackend>();
    return *b;
}
}  // namespace

const char* ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::None: return "None";
    }
    // Reached by a number cast to the enum that matches no enumerator, such as 42.
    return "Unknown";
}

void LogHapticBackend::Play(const HapticRequest& request) { Debug::Log(Format("Haptic: {0}", ToString(request.preset))); }

void Haptics::Play(const HapticRequest& request) {
    if (Backend()) Backend()->Play(request);
}

std::unique_ptr<HapticBackend> Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    // Moved out first so that the caller receives ownership; assigning straight away would destroy
    // the old backend.
    auto old = std::move(Backend());
    Backend() = std::move(backend);
    return old;
}

HapticBackend* Haptics::backend() { return Backend().get(); }
