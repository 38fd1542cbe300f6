// Stand-ins for the zigzag screen ("ZigZag") and the word-entry screens ("GeneratorEasy",
// "GeneratorMedium", "GeneratorHard") until those screens are built: the header with the screen's
// title, the mascot and a friendly line. The top bar's back button leads back.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "appflow/RoadServices.h"

using namespace engine;
using namespace road;

namespace {
void buildPlaceholder(int family, const std::string& title, const std::string& picture) {
    EnsureRoadServices(family);
    MakeCamera(family);
    GameObject* canvas = MakeCanvas("PlaceholderCanvas");
    MakeBackground(canvas, family);
    MakeHeader(canvas, family, title, picture);
    MakeMascot(canvas, {0.5f, 0.5f}, {0, 140}, 440);
    GameObject* line = UiBuilder::Create("ComingSoon", canvas, {0.5f, 0.5f}, {0, -240}, {900, 160});
    AddLocalizedText(line, "coming_soon", "Coming soon!", 90, true);
}
}  // namespace

void BuildZigZagPlaceholder(Scene&) {
    buildPlaceholder(3, "Zigzag words", "Icons/zigzag");
}
void BuildGeneratorEasyPlaceholder(Scene&) {
    buildPlaceholder(5, "Easy", "Icons/pencil");
}
void BuildGeneratorMediumPlaceholder(Scene&) {
    buildPlaceholder(5, "Medium", "Icons/pencil");
}
void BuildGeneratorHardPlaceholder(Scene&) {
    buildPlaceholder(5, "Hard", "Icons/pencil");
}
