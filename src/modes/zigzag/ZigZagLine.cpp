#include "modes/zigzag/ZigZagLine.h"

#include "common/WordLetters.h"

#include <algorithm>
#include <cmath>

#include "appflow/SceneBuilder.h"
#include "modes/zigzag/ZigZagGenerator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/GamePlay.h"

using engine::GameObject;
using engine::Ref;

namespace {

engine::BoxCollider2D* colliderOf(const GameObject* g) {
    return g ? g->GetComponent<engine::BoxCollider2D>() : nullptr;
}

void setCollider(const GameObject* tile, bool on) {
    if (auto* c = colliderOf(tile)) c->SetEnabled(on);
}

// Whether two colliders touch: both switched on, their areas overlapping.
bool touching(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b) {
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) return false;
    a->SyncTransform();
    b->SyncTransform();
    return a->Bounds().Overlaps(b->Bounds());
}

// The width of a tile in world units.
float tileWidth(const GameObject* tile) {
    if (!tile) return 0;
    if (auto* rect = tile->GetComponent<engine::RectTransform>()) return rect->GetWorldRect().width;
    return tile->transform->LossyScale().x;
}

std::string labelText(const GameObject* tile) {
    const engine::Text* label = GamePlay::LetterLabel(tile);
    // The tile's letter as the words hold it (one byte a tile: Ñ's text is two).
    return label && !label->text.empty() ? std::string(1, WordLetters::TileOf(label->text)) : std::string();
}

}  // namespace

void ZigZagLine::Awake() {
    startPointDone = false;
    firstLetter.clear();
    dispString.clear();
}

void ZigZagLine::OnDestroy() {
    if (hitObject) engine::Destroy(hitObject.Get());
}

GameObject* ZigZagLine::TileUnder(engine::Vector2 world) const {
    return GamePlay::TileUnder(world, tileLayer);
}

void ZigZagLine::Trace(engine::Vector3 p) {
    // Start: a press on a tile, while there are words left to find (not during the victory).
    if (engine::Input::GetPointerDown() && !startPointDone) {
        ZigZagGenerator* generator = ZigZagGenerator::Instance();
        if (generator && !generator->questionArray.empty())
            if (GameObject* tile = TileUnder(p.xy())) StartTrace(tile);
    }
    // Follow.
    if (startPointDone) FollowTo(p);
    // End.
    if (engine::Input::GetPointerUp() && startPointDone) EndTrace();
}

void ZigZagLine::StartTrace(GameObject* tile) {
    if (trail) trail->SetActive(true);
    colorPicker = UnusedColor();
    dispString.clear();
    firstLetter.clear();
    tracedCells_.clear();

    ZigZagGenerator* generator = ZigZagGenerator::Instance();
    GameObject* group = nullptr;
    if (generator && generator->ParentObject && panel) {
        group = engine::Instantiate(generator->ParentObject.Get(), panel.Get());
        group->transform->SetPosition(panel->transform->Position());
    } else {
        group = GameObject::Create("Trace", panel ? panel.Get() : nullptr);
    }
    group->name = std::to_string(nameCounter);
    group->SetActive(true);
    go = group;

    DrawLineObject(tile);
    firstLetter = labelText(tile);
    startObject = tile;
    tracedCells_.push_back(ZigZagGenerator::CellOf(tile));
}

void ZigZagLine::DrawLineObject(GameObject* tile) {
    startPointDone = true;
    lineList.clear();
    InitialPosition = tile->transform->Position();
    InitialPosition.z = 0;

    hitBlockList.clear();
    if (ZigZagGenerator* generator = ZigZagGenerator::Instance())
        for (const auto& list : generator->wordBlock)
            hitBlockList.insert(hitBlockList.end(), list.begin(), list.end());

    setCollider(tile, false);
    colliderObjects.emplace_back(tile);

    // The segment from this tile, following the finger until the next tile is taken.
    lineObject.Reset();
    if (LineDrawer) {
        setCollider(LineDrawer.Get(), false);
        GameObject* segment = engine::Instantiate(LineDrawer.Get(), go ? go.Get() : nullptr);
        segment->name = "Segment";
        segment->SetActive(true);
        if (auto* line = segment->GetComponent<engine::LineRenderer>()) {
            const auto& tiles = ZigZagGenerator::blockArr;
            const float width = 0.7f * (tiles.empty() ? tileWidth(tile) : tileWidth(tiles.front().Get()));
            line->startWidth = line->endWidth = width;
            if (!colors.empty())
                line->startColor = line->endColor =
                    colors[static_cast<size_t>(colorPicker) % colors.size()].WithAlpha(dragAlpha);
            line->positionCount = 2;
            line->SetPosition(0, InitialPosition);
            line->SetPosition(1, InitialPosition);
            lineObject = line;
        }
        segment->transform->SetPosition(InitialPosition);
        lineList.emplace_back(segment);
    }

    // A fresh probe at the tile.
    ZigZagGenerator* generator = ZigZagGenerator::Instance();
    if (hitObject) engine::Destroy(hitObject.Get());
    hitObject.Reset();
    if (generator && generator->hitObject) {
        // Kept with the screen's own objects (the tracing's), not in whichever scene is active.
        GameObject* probe = engine::Instantiate(generator->hitObject.Get(), gameObject);
        probe->name = "Probe";
        probe->SetActive(true);
        probe->transform->SetPosition(InitialPosition);
        hitObject = probe;
    }
    probeAt_ = InitialPosition;
}

void ZigZagLine::FollowTo(engine::Vector3 p) {
    if (trail) trail->transform->SetPosition(p);
    // Sweep the probe from where it was to the finger in steps of at most half its size, so that no tile
    // is jumped over.
    const engine::Vector3 from = probeAt_;
    float step = 10;
    if (auto* probeCollider = colliderOf(hitObject.Get())) {
        const engine::Vector2 size = probeCollider->size;
        step = std::max(2.f, 0.5f * std::min(std::abs(size.x * hitObject->transform->LossyScale().x),
                                             std::abs(size.y * hitObject->transform->LossyScale().y)));
    }
    const float distance = (p - from).Magnitude();
    const int steps = std::clamp(static_cast<int>(std::ceil(distance / step)), 1, 400);
    for (int k = 1; k <= steps && startPointDone; ++k) {
        const engine::Vector3 at =
            engine::Vector3::Lerp(from, p, static_cast<float>(k) / static_cast<float>(steps));
        if (lineObject) {
            lineObject->SetPosition(0, InitialPosition);
            lineObject->SetPosition(1, at);
            lineObject->transform->SetPosition(at);
        }
        if (!hitObject) break;
        hitObject->transform->SetPosition(at);
        probeAt_ = at;
        CheckHitObject(hitObject.Get(), hitBlockList);
    }
    probeAt_ = p;
    if (hitObject) hitObject->transform->SetPosition(p);
    if (lineObject) {
        lineObject->SetPosition(0, InitialPosition);
        lineObject->SetPosition(1, p);
    }
}

void ZigZagLine::CheckHitObject(GameObject* hitObj, std::vector<Ref<GameObject>>& tempHitObj) {
    engine::BoxCollider2D* probe = colliderOf(hitObj);
    if (!probe) return;
    // The probe is tested against the tiles after a taken one too; it goes once the loop is over (the new
    // probe, made by DrawLineObject, is tested from the next step on).
    bool taken = false;
    for (size_t i = 0; i < tempHitObj.size(); ++i) {
        GameObject* tile = tempHitObj[i].Get();
        if (!tile || !touching(probe, colliderOf(tile))) continue;
        engine::Debug::LogDebug("proper");
        dispString += labelText(tile);
        tracedCells_.push_back(ZigZagGenerator::CellOf(tile));
        engine::Vector3 at = tile->transform->Position();
        at.z = 0;
        if (lineObject) {
            lineObject->SetPosition(0, InitialPosition);
            lineObject->SetPosition(1, at);
            lineObject->transform->SetPosition(at);
        }
        if (hitObject.Get() == hitObj) hitObject.Reset();
        taken = true;
        tempHitObj.clear();
        DrawLineObject(tile);
    }
    if (taken && hitObj != hitObject.Get()) engine::Destroy(hitObj);
}

void ZigZagLine::LetGo() {
    if (trail) trail->SetActive(false);
    startPointDone = false;
    for (const auto& tile : colliderObjects) setCollider(tile.Get(), true);
    colliderObjects.clear();
    ++nameCounter;
    if (hitObject) engine::Destroy(hitObject.Get());
    hitObject.Reset();
}

void ZigZagLine::EndTrace() {
    LetGo();
    Verify(firstLetter + dispString);
}

void ZigZagLine::CancelTrace() {
    engine::Debug::Log("The trace is let go: the board is covered");
    LetGo();
    if (go) engine::Destroy(go.Get());
    go.Reset();
    lineList.clear();
    lineObject.Reset();
    dispString.clear();
    firstLetter.clear();
    tracedCells_.clear();
    InitialPosition = {};
    probeAt_ = {};
    EnableAllTiles();
}

void ZigZagLine::Verify(std::string drawnAnswer) {
    drawnAnswer.erase(std::remove(drawnAnswer.begin(), drawnAnswer.end(), ' '), drawnAnswer.end());
    engine::Debug::LogDebug("word = " + drawnAnswer);
    ZigZagGenerator* generator = ZigZagGenerator::Instance();
    const bool found =
        generator && std::find(generator->questionArray.begin(), generator->questionArray.end(),
                               drawnAnswer) != generator->questionArray.end();
    if (!found) {
        engine::Debug::LogDebug("Wrong Ans");
        // The trace fades away on its own.
        GameObject* trace = go.Get();
        go.Reset();
        lineList.clear();
        colliderObjects.clear();
        WrongAnswer(trace, drawnAnswer);
    } else {
        engine::Debug::LogDebug("Correct Ans line list count :" + std::to_string(lineList.size()));
        RemoveExtraLine(drawnAnswer);
        // The band of the word: opaque under its letters, in a colour no word it touches has.
        ZigZagGenerator* g = ZigZagGenerator::Instance();
        const int G = g ? g->gridX : 0;
        colorPicker = BandColor(G, colorPicker, tracedCells_);
        if (go && !colors.empty())
            for (auto* line : go->GetComponentsInChildren<engine::LineRenderer>())
                line->startColor = line->endColor = colors[static_cast<size_t>(colorPicker) % colors.size()];
        GamePlay::ShowFoundLetters(tracedCells_, ZigZagGenerator::blockArr);
        StartRoutine(CorrectAnswer(drawnAnswer, &generator->questionArray, &ZigZagGenerator::blockArr));
    }
    InitialPosition = {};
    probeAt_ = {};
    startPointDone = false;
    lineObject.Reset();
    EnableAllTiles();
}

void ZigZagLine::RemoveExtraLine(const std::string& word) {
    if (!go) return;
    std::vector<GameObject*> segments;
    for (engine::Transform* child : go->transform->Children())
        if (child->gameObject->GetComponent<engine::LineRenderer>() && !child->gameObject->IsPendingDestroy())
            segments.push_back(child->gameObject);
    if (segments.size() == word.size() && !word.empty()) engine::Destroy(segments[word.size() - 1]);
}

void ZigZagLine::EnableAllTiles() {
    for (const auto& tile : ZigZagGenerator::blockArr) setCollider(tile.Get(), true);
}

void ZigZagLine::WordStruck(const std::string& word) {
    if (ZigZagGenerator* generator = ZigZagGenerator::Instance()) generator->Layout().removeFound(word);
}

std::string ZigZagLine::VictoryScene() const {
    engine::Scene* own = gameObject->GetScene();
    return own ? own->Name() : std::string("ZigZag");
}

void ZigZagLine::AfterVictory(const std::string& sceneName) {
    // The next puzzle: this screen again, straight away (no transition, no history entry). Its generator
    // hides the overlay.
    SceneBuilder::ReloadScene(sceneName);
}
