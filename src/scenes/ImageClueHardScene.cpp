// The "ImageClueHard" screen.
#include "engine/Scene.h"
#include "scenes/PuzzleScenes.h"
#include "scenes/WordSearchScreen.h"

void BuildImageClueHardScene(engine::Scene& scene) {
    WordSearchScreenOptions o;
    o.category = GameCategory::IMAGECLUE;
    o.imageClue = true;
    o.familyColor = 2;
    BuildWordSearchScreen(scene, o);
}
