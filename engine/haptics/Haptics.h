#pragma once
#include <memory>
#include <vector>

/// Vibration presets, numbered as the phone haptics libraries number them.
enum class HapticPreset : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* ToString(HapticPreset preset);

/// One vibration request.
struct HapticRequest {
    HapticPreset preset = HapticPreset::None;
    /// Fall back to a plain vibration where presets are not supported.
    bool defaultToRegularVibrate = false;
    /// Also rumble a connected game controller.
    bool allowRumble = false;
    /// Which controller (-1: the default one).
    int controllerId = -1;
};

/// Where vibrations go: the web shell vibrates the phone, the desktop writes
/// a log line, tests record.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void Play(const HapticRequest& request) = 0;
};

/// Writes "Haptic: <preset>" to the debug log.
class LogHapticBackend : public HapticBackend {
public:
    void Play(const HapticRequest& request) override;
};

/// Keeps every request (tests read them back).
class RecordingHapticBackend : public HapticBackend {
public:
    void Play(const HapticRequest& request) override { requests.push_back(request); }
    std::vector<HapticRequest> requests;
};

struct Haptics {
    static void Play(const HapticRequest& request);
    /// Installs the backend (null: vibrations are dropped); returns the old one.
    static std::unique_ptr<HapticBackend> SetBackend(std::unique_ptr<HapticBackend> backend);
    static HapticBackend* backend();
};
