/*
 * Fills the scene that a run starts with, chosen from the options, and returns whether the run can
 * go on. Only loading the main scene can fail here; the other scenes are built in code and count
 * as booted.
 */
#include "app/Boot.h"

#include "app/DemoScene.h"
#include "app/RosterSheet.h"
#include "app/VFXGallery.h"
#include "engine/core/Debug.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"
#include "game/ui/DevelopmentMode.h"

bool BootMainScene(Scene& scene) {
    if (Resources::LoadScene(kMainScene, scene)) return true;
    Debug::Log(Format("The main scene could not be loaded ('{0}' in {1})", kMainScene, Resources::AssetsDir()));
    return false;
}

bool BootGameScene(Scene& scene, const AppOptions& options) {
    // Set before any scene is filled, since objects of the main scene wake while it loads.
    DevelopmentMode::SetEnabled(options.dev);
    // The first option that is set wins: with vfxGallery and demo both on, the gallery is built.
    if (options.vfxGallery) {
        BuildVFXGallery(scene, options.vfxFilter);
        return true;
    }
    if (options.roster) {
        BuildRosterSheet(scene);
        return true;
    }
    if (options.demo) {
        BuildDemoScene(scene);
        return true;
    }
    return BootMainScene(scene);
}
