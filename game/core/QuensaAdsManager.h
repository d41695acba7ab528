#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

/// Advert placements of the publisher. The game shows no adverts: both
/// operations do nothing.
class QuensaAdsManager : public Behaviour {
public:
    std::string interstitialPlacement = "ad_interstitial_general";

    void ShowBanner() {}
    void ShowInterstitial() {}
};
