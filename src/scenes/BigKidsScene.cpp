// The "BigKids" screen.
#include "engine/Scene.h"
#include "scenes/PuzzleScenes.h"
#include "scenes/WordSearchScreen.h"

void BuildBigKidsScene(engine::Scene& scene) {
    WordSearchScreenOptions o;
    o.category = GameCategory::BIGKIDS;
    o.familyColor = 1;
    BuildWordSearchScreen(scene, o);
}
