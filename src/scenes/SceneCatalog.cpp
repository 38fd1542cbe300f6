#include "scenes/SceneCatalog.h"

#include "engine/Scene.h"
#include "scenes/GalleryScene.h"
#include "scenes/PuzzleScenes.h"
#include "scenes/RoadScenes.h"
#include "scenes/WordPackScene.h"
#include "scenes/ZigZagScene.h"

void RegisterGameScenes() {
    RegisterGalleryScene();
    RegisterPuzzleScenes();
    RegisterZigZagScenes();
    RegisterRoadScenes();
    // Not scenes of their own: the builders the scenes of word packs name.
    RegisterWordPackScenes();
}

std::string StartSceneName() { return "SplashScene"; }
