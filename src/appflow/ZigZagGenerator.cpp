#include "appflow/ZigZagGenerator.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "puzzle/GamePlay.h"
#include "puzzle/XmlReader.h"

engine::Ref<ZigZagGenerator> ZigZagGenerator::instance;
std::vector<engine::Ref<engine::GameObject>> ZigZagGenerator::blockArr;
std::string ZigZagGenerator::questring = "Chocolates";
int ZigZagGenerator::wordIndex = 0;
int ZigZagGenerator::restartCount = 0;

ZigZagGenerator::ZigZagGenerator()
    : layout_([](int a, int b) { return engine::Random::Range(a, b); },
              [](const std::string& line) { engine::Debug::Log(line); }) {}

ZigZagGenerator* ZigZagGenerator::Instance() { return instance.Get(); }

void ZigZagGenerator::Awake() { instance = this; }

void ZigZagGenerator::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void ZigZagGenerator::Start() {
    built_ = GenerateGrid();
    StartRoutine(HideTransition());
}

int ZigZagGenerator::CellOf(const engine::GameObject* tile) {
    if (!tile) return -1;
    for (size_t i = 0; i < blockArr.size(); ++i)
        if (blockArr[i].Get() == tile) return static_cast<int>(i);
    return -1;
}

std::string ZigZagGenerator::Letters() const {
    std::string out;
    out.reserve(labelList.size());
    for (const auto& label : labelList) out += label && !label->text.empty() ? label->text[0] : ' ';
    return out;
}

bool ZigZagGenerator::GenerateGrid() {
    GamePlay* gp = GamePlay::Instance();
    if (!gp) {
        engine::Debug::LogError("ZigZagGenerator: the screen has no GamePlay controller", gameObject);
        return false;
    }
    gp->hintBlocksList.clear();
    blockArr.clear();
    wordBlock.clear();
    labelList.clear();
    occupied.clear();
    questionArray.clear();

    const int level = GameManager::levelNumber;
    LevelEntry entry;
    std::string error = XmlReader::Instance()->levelAt(level, entry);
    if (error.empty()) {
        questring = entry.questring;
        wordsCount = entry.wordsCount;
        const int holders = gp->HolderCount();
        if (entry.wordsCount > holders) {
            engine::Debug::LogWarning("ZigZagGenerator: level " + std::to_string(level) + " asks for " +
                                          std::to_string(entry.wordsCount) + " words, the screen lists " +
                                          std::to_string(holders),
                                      gameObject);
            entry.wordsCount = holders;
        }
        error = layout_.GenerateGrid(entry, wordIndex);
    }
    if (!error.empty()) {
        for (const std::string& problem : layout_.diagnostics)
            engine::Debug::LogWarning("ZigZagGenerator: " + problem, gameObject);
        engine::Debug::LogError("ZigZagGenerator: no puzzle for level " + std::to_string(level) + ": " + error,
                                gameObject);
        status_ = ZigZagLayout::Status::Partial;
        return false;
    }
    words = layout_.words;
    gridX = gridY = layout_.gridX;

    const std::vector<engine::GameObject*> tiles = gp->placeBlocks(static_cast<float>(gridX));
    const size_t cells = static_cast<size_t>(gridX * gridX);
    if (tiles.size() != cells) {
        engine::Debug::LogError("ZigZagGenerator: the board laid out " + std::to_string(tiles.size()) +
                                    " tiles for a " + std::to_string(gridX) + "x" + std::to_string(gridX) + " grid",
                                gameObject);
        status_ = ZigZagLayout::Status::Partial;
        return false;
    }
    blockArr.reserve(cells);
    labelList.reserve(cells);
    for (size_t k = 0; k < cells; ++k) {
        engine::GameObject* tile = tiles[k];
        tile->name = layout_.tileName(static_cast<int>(k));
        blockArr.emplace_back(tile);
        engine::Text* label = GamePlay::LetterLabel(tile);
        if (label) {
            label->text.assign(1, layout_.letters[k]);
            label->font = gridFont;
        }
        labelList.emplace_back(label);
    }
    occupied.assign(cells, false);
    wordBlock.push_back(blockArr);

    IsGridsAvailable();
    if (status_ == ZigZagLayout::Status::NeedsRestart) return false;
    if (questionArray.empty()) {
        engine::Debug::LogError("ZigZagGenerator: no word of level " + std::to_string(level) + " fits its " +
                                    std::to_string(gridX) + "x" + std::to_string(gridX) + " grid",
                                gameObject);
        return false;
    }
    return true;
}

void ZigZagGenerator::IsGridsAvailable() {
    status_ = layout_.IsGridsAvailable(restartCount);
    word = layout_.word;
    singleLetterArray = layout_.singleLetterArray;
    attemptCounter = layout_.attemptCounter;
    currentIndex = layout_.currentIndex;
    if (status_ == ZigZagLayout::Status::NeedsRestart) {
        EraseAndStart();
        return;
    }
    const int restarts = restartCount;
    restartCount = 0;
    for (const std::string& problem : layout_.diagnostics)
        engine::Debug::LogWarning("ZigZagGenerator: " + problem, gameObject);
    if (status_ == ZigZagLayout::Status::Partial)
        engine::Debug::LogWarning("ZigZagGenerator: level " + std::to_string(GameManager::levelNumber) + " plays " +
                                      std::to_string(layout_.questionArray.size()) + " of its words after " +
                                      std::to_string(restarts) + " restarts",
                                  gameObject);
    ShowLayout();
}

void ZigZagGenerator::ShowLayout() {
    GamePlay* gp = GamePlay::Instance();
    for (size_t k = 0; k < labelList.size() && k < layout_.letters.size(); ++k)
        if (labelList[k]) labelList[k]->text.assign(1, layout_.letters[k]);
    occupied = layout_.occupied;
    questionArray = layout_.questionArray;
    gp->placeWordsInHolder(questionArray);
    gp->hintBlocksList.clear();
    for (int cell : layout_.firstCells)
        if (cell >= 0 && static_cast<size_t>(cell) < blockArr.size()) gp->hintBlocksList.push_back(blockArr[cell]);
}

void ZigZagGenerator::EraseAndStart() {
    layout_.EraseAndStart();
    for (const auto& label : labelList)
        if (label) label->text.clear();
    blockArr.clear();
    occupied.clear();
    ++restartCount;
    // Reload this screen (not the active one: while the loader brings it in, the previous screen is still
    // the active scene). Straight away, without a transition and without a history entry.
    engine::Scene* own = gameObject->GetScene();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string name = own ? own->Name() : active ? active->Name() : std::string("ZigZag");
    SceneBuilder::ReloadScene(name);
}

engine::Routine ZigZagGenerator::HideTransition() {
    co_await engine::WaitForSeconds{1.0};
    if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition) builder->Transition->SetActive(false);
}
