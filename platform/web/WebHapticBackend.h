#pragma once
#include "engine/haptics/Haptics.h"

/// Vibrates the phone through the browser (navigator.vibrate) with the
/// preset's pattern. Browsers without a vibration motor or the call ignore
/// it; a page the player has not touched yet may not vibrate.
class WebHapticBackend : public HapticBackend {
public:
    void Play(const HapticRequest& request) override;
};
