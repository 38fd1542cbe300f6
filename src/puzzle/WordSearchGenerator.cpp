#include "puzzle/WordSearchGenerator.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/Generator.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "plugin/ui/LovingTheGame.h"
#include "puzzle/GamePlay.h"
#include "puzzle/XmlReader.h"

engine::Ref<WordSearchGenerator> WordSearchGenerator::instance;
std::vector<engine::Ref<engine::GameObject>> WordSearchGenerator::blockArr;
std::string WordSearchGenerator::questring = "Chocolates";

WordSearchGenerator::WordSearchGenerator()
    : layout_([](int a, int b) { return engine::Random::Range(a, b); },
              [](const std::string& line) { engine::Debug::Log(line); }) {}

WordSearchGenerator* WordSearchGenerator::Instance() { return instance.Get(); }

void WordSearchGenerator::Awake() { instance = this; }

void WordSearchGenerator::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void WordSearchGenerator::Start() {
    built_ = GenerateGrid();
    StartRoutine(HideTransition());
}

int WordSearchGenerator::CellOf(const engine::GameObject* tile) {
    if (!tile) return -1;
    for (size_t i = 0; i < blockArr.size(); ++i)
        if (blockArr[i].Get() == tile) return static_cast<int>(i);
    return -1;
}

std::string WordSearchGenerator::Letters() const {
    std::string out;
    out.reserve(blockTMPList.size());
    for (const auto& label : blockTMPList) out += label && !label->text.empty() ? label->text[0] : '?';
    return out;
}

bool WordSearchGenerator::GenerateGrid() {
    GamePlay* gp = GamePlay::Instance();
    if (!gp) {
        engine::Debug::LogError("WordSearchGenerator: the screen has no GamePlay controller", gameObject);
        return false;
    }
    gp->hintBlocksList.clear();
    blockArr.clear();
    blockTMPList.clear();
    boolList.clear();
    questionArray.clear();
    layout_.IsKidsScene = gp->IsKidsScene;
    const int holders = gp->HolderCount();

    std::string error;
    if (gp->Generator) {
        _difficultyLecvel = Generator::CurrentDifficulty();
        std::vector<std::string> inputs = Generator::finalUserInputs;
        if (inputs.empty()) {
            // Opened without typed words (straight from the command line): play the current level's
            // words so the screen is not empty.
            LevelEntry level;
            if (XmlReader::Instance()->levelAt(GameManager::levelNumber, level).empty())
                inputs = WordSearchLayout::splitPool(level.questring);
            engine::Debug::LogWarning("WordSearchGenerator: no words were typed; playing the words of level " +
                                          std::to_string(GameManager::levelNumber),
                                      gameObject);
        }
        if (static_cast<int>(inputs.size()) > holders) {
            engine::Debug::LogWarning("WordSearchGenerator: " + std::to_string(inputs.size()) +
                                          " typed words, the screen lists " + std::to_string(holders) +
                                          "; the rest are left out",
                                      gameObject);
            inputs.resize(static_cast<size_t>(holders));
        }
        error = layout_.GenerateUserGrid(inputs, _difficultyLecvel);
    } else {
        LevelEntry level;
        error = XmlReader::Instance()->levelAt(GameManager::levelNumber, level);
        if (error.empty()) {
            if (level.wordsCount > holders) {
                engine::Debug::LogWarning("WordSearchGenerator: level " + std::to_string(GameManager::levelNumber) +
                                              " asks for " + std::to_string(level.wordsCount) +
                                              " words, the screen lists " + std::to_string(holders),
                                          gameObject);
                level.wordsCount = holders;
            }
            questring = level.questring;
            error = layout_.GenerateGrid(level);
        }
    }
    for (const std::string& problem : layout_.diagnostics)
        engine::Debug::LogWarning("WordSearchGenerator: " + problem, gameObject);
    if (!error.empty()) {
        engine::Debug::LogError("WordSearchGenerator: no puzzle for level " + std::to_string(GameManager::levelNumber) +
                                    ": " + error,
                                gameObject);
        return false;
    }

    gridX = layout_.gridX;
    column = layout_.column;
    wordsCount = layout_.wordsCount;
    words = layout_.words;

    const std::vector<engine::GameObject*> tiles = gp->placeBlocks(static_cast<float>(gridX));
    const size_t cells = static_cast<size_t>(gridX * gridX);
    if (tiles.size() != cells) {
        engine::Debug::LogError("WordSearchGenerator: the board laid out " + std::to_string(tiles.size()) +
                                    " tiles for a " + std::to_string(gridX) + "x" + std::to_string(gridX) + " grid",
                                gameObject);
        return false;
    }
    blockArr.reserve(cells);
    blockTMPList.reserve(cells);
    boolList.assign(cells, false);
    for (size_t i = 0; i < cells; ++i) {
        engine::GameObject* tile = tiles[i];
        tile->name = "w" + std::to_string(i + 1);
        blockArr.emplace_back(tile);
        engine::Text* label = GamePlay::LetterLabel(tile);
        if (label) {
            label->text.assign(1, layout_.letters[i]);
            label->font = gridFont;
        }
        blockTMPList.emplace_back(label);
    }

    questionArray = layout_.questionArray;
    gp->placeWordsInHolder(questionArray);
    for (const WordSearchLayout::PlacedWord& placed : layout_.placedWords) {
        gp->hintBlocksList.emplace_back(tiles[static_cast<size_t>(placed.startCell)]);
        for (size_t k = 0; k < placed.word.size(); ++k) boolList[static_cast<size_t>(placed.cell(static_cast<int>(k)))] = true;
    }
    return true;
}

engine::Routine WordSearchGenerator::HideTransition() {
    co_await engine::WaitForSeconds{1.1};
    if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition) builder->Transition->SetActive(false);
    if (!built_) co_return;
    ++GameManager::rateUsCounter;
    engine::Debug::Log("rate us counter " + std::to_string(GameManager::rateUsCounter));
    StartRoutine(AskRateUs());
}

engine::Routine WordSearchGenerator::AskRateUs() {
    co_await engine::WaitForSeconds{0};
    if (GameManager::rateUsCounter >= 5) BrelkPlugin::UI::RateUs::LovingTheGame::Instance()->tryShowDialog();
}
