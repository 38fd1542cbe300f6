// Building the draw list of a board-sized frame from a real scene: a 12 x 12 board of tiles with letters
// on a world-space canvas seen by the camera, 10 word labels on a screen canvas, and 10 found-word lines.
// What the engine spends each frame before a backend draws anything (layout, order, conversions).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace {

using namespace engine;

void BuildBoardScene(Scene&) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->orthographicSize = 10;

    GameObject* boardObj = GameObject::Create("Board");
    auto* boardRect = RectTransform::Ensure(boardObj);
    auto* board = boardObj->AddComponent<Canvas>();
    board->renderMode = RenderMode::WorldSpace;
    boardObj->transform->localScale = {0.01f, 0.01f, 1};
    const int n = 12;
    const float tile = 84, gap = 4, span = n * (tile + gap);
    boardRect->sizeDelta = {span, span};
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            GameObject* t = GameObject::Create("Tile", boardObj);
            auto* rt = RectTransform::Ensure(t);
            rt->Place({0, 0}, {col * (tile + gap) + tile / 2, row * (tile + gap) + tile / 2}, {tile, tile});
            auto* img = t->AddComponent<Image>();
            img->color = Color::FromHex((row + col) % 2 ? 0xE3F2FD : 0xFFF8E1);
            img->cornerRadius = 16;
            GameObject* l = GameObject::Create("Letter", t);
            RectTransform::Ensure(l)->Stretch();
            auto* text = l->AddComponent<Text>();
            text->text = std::string(1, char('A' + (row * 7 + col * 3) % 26));
            text->fontSize = 60;
            text->raycastTarget = false;
        }

    GameObject* hudObj = GameObject::Create("Hud");
    RectTransform::Ensure(hudObj);
    hudObj->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        GameObject* g = GameObject::Create("Word", hudObj);
        RectTransform::Ensure(g)->Place({0, 1}, {float(40 + (i % 2) * 520), float(-100 - (i / 2) * 70)}, {480, 64});
        auto* text = g->AddComponent<Text>();
        text->text = i % 3 == 0 ? "<b>WORD</b> " + std::to_string(i) : "<size=80%>WORD</size> " + std::to_string(i);
        text->strikethrough = i % 4 == 0;
    }
    for (int i = 0; i < 10; ++i) {
        auto* line = GameObject::Create("Found")->AddComponent<LineRenderer>();
        float y = -5 + i;
        line->SetPositions({{-5, y, 0}, {5, y + 0.5f, 0}});
        line->startWidth = line->endWidth = 0.6f;
        line->startColor = line->endColor = Color::FromHex(0x56B4E9, 0.5f);
        line->sortingOrder = 1;
    }
}

void BM_BuildDrawListBoardFrame(benchmark::State& state) {
    Harness h;
    h.BuildScene(BuildBoardScene);
    h.Step();
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    if (list.commands.size() != 144 * 2 + 10 + 10) state.SkipWithError("unexpected number of draw commands");
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_BuildDrawListBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
