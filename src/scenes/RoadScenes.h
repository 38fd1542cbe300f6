#pragma once
// The screens of the road from the splash to the game-play screens and back: the splash, the home
// screen, the mode choice, the category choices, the level choices, the sticker room, and the stand-ins
// for the zigzag and word-entry screens until those are built.
#include <string>
#include <vector>

namespace engine {
class Scene;
}
struct ModeEntry;

void BuildSplashScene(engine::Scene& scene);
void BuildHomeScene(engine::Scene& scene);
void BuildCategorySelectionCanvas(engine::Scene& scene);
// A mode's category choice and its level choice (ModeTable names them).
void BuildCategoryScreen(const ModeEntry& mode);
void BuildDifficultyScreen(const ModeEntry& mode);
void BuildZigZagPlaceholder(engine::Scene& scene);
void BuildGeneratorEasyPlaceholder(engine::Scene& scene);
void BuildGeneratorMediumPlaceholder(engine::Scene& scene);
void BuildGeneratorHardPlaceholder(engine::Scene& scene);
void BuildCreditsScene(engine::Scene& scene);

// Registers every screen above; the stand-ins only for names no other builder has registered yet.
void RegisterRoadScenes();

// The categories of the level data, in button order: picture and name.
struct CategoryInfo {
    const char* picture;
    const char* name;
};
// The localization table's entry of category n's name (1 to 6): "category_" + n.
std::string CategoryTextId(int category);
const std::vector<CategoryInfo>& RoadCategories();
