#include "puzzle/BlockPlacing.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/GamePlay.h"

std::vector<engine::GameObject*> BlockPlacing::StartPlacing(engine::RectTransform* blockContainer,
                                                            engine::GameObject* blockPref, float gridSize) {
    std::vector<engine::GameObject*> tiles;
    const int G = static_cast<int>(gridSize);
    if (G <= 0 || !blockContainer || !blockPref) return tiles;
    const engine::Rect area = blockContainer->LocalRect();
    const float W = area.width, H = area.height;
    const float cell = W / gridSize;
    const float half = cell / 2;
    auto* templateRect = blockPref->GetComponent<engine::RectTransform>();
    const float w = templateRect && templateRect->LocalRect().width > 0 ? templateRect->LocalRect().width : 1.f;
    const float scale = cell / w;

    tiles.reserve(static_cast<size_t>(G * G));
    for (int r = 0; r < G; ++r) {
        for (int c = 0; c < G; ++c) {
            engine::GameObject* tile = engine::Instantiate(blockPref, blockContainer->gameObject);
            tile->transform->localScale = {scale, scale, 1};
            tile->transform->localPosition = {-W / 2 + half + c * cell, H - half - r * cell, 0};
            if (auto* marker = GamePlay::BackgroundImage(tile)) marker->color = {1, 1, 1, 0};
            tile->SetActive(true);
            tiles.push_back(tile);
        }
    }
    return tiles;
}
