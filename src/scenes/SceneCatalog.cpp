#include "scenes/SceneCatalog.h"

#include "engine/Scene.h"
#include "scenes/GalleryScene.h"
#include "scenes/PuzzleScenes.h"
#include "scenes/RoadScenes.h"
#include "scenes/ZigZagScene.h"

void RegisterGameScenes() {
    RegisterGalleryScene();
    RegisterPuzzleScenes();
    RegisterZigZagScenes();
    RegisterRoadScenes();
}

std::string StartSceneName() { return "SplashScene"; }
