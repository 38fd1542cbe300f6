// "HomeScene": the home screen. The game's name, the mascot and a few pictures on the soft background;
// the play button, the settings button with its panel and the more-apps button are the navigation
// controller's top bar, which this screen brings with it when it is the first to need it.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "scenes/RoadServices.h"

using namespace engine;
using namespace road;

void BuildHomeScene(Scene&) {
    constexpr int kFamily = 6;
    EnsureRoadServices(kFamily);
    MakeCamera(kFamily);
    GameObject* canvas = MakeCanvas("HomeCanvas");
    MakeBackground(canvas, kFamily);

    GameObject* name = UiBuilder::Create("GameName", canvas, {0.5f, 1}, {0, -250}, {900, 220});
    AddText(name, "Lexmora", 170, true);
    GameObject* tagline = UiBuilder::Create("Tagline", canvas, {0.5f, 1}, {0, -440}, {900, 100});
    AddText(tagline, "Find the hidden words!", 60);

    MakeMascot(canvas, {0.5f, 0.5f}, {0, 170}, 460);

    // A few friends of the word pictures around the owl (not buttons).
    struct Friend {
        const char* picture;
        Vector2 position;
        float size;
    };
    const Friend friends[] = {{"Pictures/cat", {-330, 330}, 190},
                              {"Pictures/apple", {340, 360}, 170},
                              {"Pictures/car", {-350, -70}, 180},
                              {"Pictures/sun", {350, -40}, 190}};
    for (const Friend& f : friends) {
        GameObject* g = UiBuilder::Create(std::string("Friend_") + f.picture, canvas, {0.5f, 0.5f},
                                          f.position, {f.size, f.size});
        UiBuilder::AddImage(g, f.picture);
    }
}
