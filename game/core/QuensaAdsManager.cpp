/*
 * Makes the placement field and both empty show operations reachable by name through the
 * reflection table.
 */
#include "game/core/QuensaAdsManager.h"

#include "engine/data/Reflect.h"

FW_REFLECT(QuensaAdsManager) {
    type.Field("interstitialPlacement", &QuensaAdsManager::interstitialPlacement)
        .Method("ShowBanner", &QuensaAdsManager::ShowBanner)
        .Method("ShowInterstitial", &QuensaAdsManager::ShowInterstitial);
}
