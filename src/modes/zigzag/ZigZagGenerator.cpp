#include "modes/zigzag/ZigZagGenerator.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "puzzle/GamePlay.h"
#include "common/LetterCase.h"
#include "common/WordLetters.h"
#include "common/XmlReader.h"

std::vector<engine::Ref<engine::GameObject>> ZigZagGenerator::blockArr;
std::string ZigZagGenerator::questring = "Chocolates";
int ZigZagGenerator::wordIndex = 0;

namespace {
// Leaving any board by back starts the word list of one-word levels over.
const bool kStartsOverOnBack = (GameManager::OnBoardLeft().AddListener([](const std::string&) {
                                    ZigZagGenerator::wordIndex = 0;
                                }),
                                true);
}  // namespace
int ZigZagGenerator::restartCount = 0;

ZigZagGenerator::ZigZagGenerator() : GridGenerator("ZigZagGenerator"), layout_(LayoutRandom, LayoutLog) {}

bool ZigZagGenerator::GenerateGrid() {
    GamePlay* gp = ClearBoard();
    if (!gp) return false;
    wordBlock.clear();
    labelList.clear();
    occupied.clear();
    questionArray.clear();

    const int level = GameManager::levelNumber;
    LevelEntry entry;
    std::string error = XmlReader::Instance()->LevelFor(level, entry);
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
        layout_.language = entry.language;
        error = layout_.GenerateGrid(entry, wordIndex);
    }
    if (!error.empty()) {
        for (const std::string& problem : layout_.diagnostics)
            engine::Debug::LogWarning("ZigZagGenerator: " + problem, gameObject);
        engine::Debug::LogError(
            "ZigZagGenerator: no puzzle for level " + std::to_string(level) + ": " + error, gameObject);
        status_ = ZigZagLayout::Status::Partial;
        return false;
    }
    words = layout_.words;
    gridX = gridY = layout_.gridX;

    if (!LayTiles(
            *gp, gridX, layout_.letters, [this](int cell) { return layout_.tileName(cell); }, labelList)) {
        status_ = ZigZagLayout::Status::Partial;
        return false;
    }
    occupied.assign(blockArr.size(), false);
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
        engine::Debug::LogWarning("ZigZagGenerator: level " + std::to_string(GameManager::levelNumber) +
                                      " plays " + std::to_string(layout_.questionArray.size()) +
                                      " of its words after " + std::to_string(restarts) + " restarts",
                                  gameObject);
    ShowLayout();
}

void ZigZagGenerator::ShowLayout() {
    GamePlay* gp = GamePlay::Instance();
    for (size_t k = 0; k < labelList.size() && k < layout_.letters.size(); ++k)
        if (labelList[k]) labelList[k]->text = LetterCase::TileText(layout_.letters[k]);
    occupied = layout_.occupied;
    questionArray = layout_.questionArray;
    gp->placeWordsInHolder(questionArray);
    gp->hintBlocksList.clear();
    for (int cell : layout_.firstCells)
        if (cell >= 0 && static_cast<size_t>(cell) < blockArr.size())
            gp->hintBlocksList.push_back(blockArr[cell]);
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
