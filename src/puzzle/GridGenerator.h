#pragma once
// What the grid generators of the boards (WordSearchGenerator, ZigZagGenerator) share: the generator of
// the screen open now (Instance), the board's tiles by cell (Self::blockArr, a static list of the
// derived class), and the order of a screen's start: the puzzle is built (GenerateGrid) and then the
// transition overlay is taken off the screen (HideTransition). While building, a generator has the
// board (GamePlay) lay out the tiles and writes the computed letters on them (LayTiles).
//
// Self is the derived class; it declares `static std::vector<engine::Ref<engine::GameObject>> blockArr`.
#include <functional>
#include <string>
#include <vector>

#include "appflow/SceneBuilder.h"
#include "common/LetterCase.h"
#include "common/WordLetters.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/backend/DrawList.h"
#include "engine/ui/Text.h"
#include "plugin/PluginManager.h"
#include "plugin/ads/AdManager.h"
#include "puzzle/GamePlay.h"

template <class Self>
class GridGenerator : public engine::Component {
public:
    static Self* Instance() { return instance_.Get(); }

    // The face of the letters on the tiles.
    engine::FontFace gridFont = engine::FontFace::Letters;

    // The cell index of a tile of the board, or -1.
    static int CellOf(const engine::GameObject* tile) {
        if (!tile) return -1;
        for (size_t i = 0; i < Self::blockArr.size(); ++i)
            if (Self::blockArr[i].Get() == tile) return static_cast<int>(i);
        return -1;
    }

    // Builds the puzzle; returns whether it is on the board (errors go to the log).
    virtual bool GenerateGrid() = 0;

protected:
    // name: the generator's name in its log lines.
    explicit GridGenerator(const char* name) : name_(name) {}

    // The engine's random source and the log, for the layouts.
    static int LayoutRandom(int a, int b) { return engine::Random::Range(a, b); }
    // The layout's trace (the pool, the words, its retries) names the answers: debug level only.
    static void LayoutLog(const std::string& line) { engine::Debug::LogDebug(line); }

    void Awake() override { instance_ = static_cast<Self*>(this); }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }
    void Start() override {
        built_ = GenerateGrid();
        StartRoutine(HideTransition());
    }
    // Takes the transition overlay off the screen once the puzzle is there.
    virtual engine::Routine HideTransition() = 0;
    // Asks the advertising service for its banner at the bottom of the screen (nothing without the plugin).
    static void ShowBottomBanner() {
        BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
        if (BrelkPlugin::Ads::AdManager* ads = plugin ? plugin->adManager() : nullptr) ads->ShowBanner();
    }
    engine::Routine HideTransitionAfter(double seconds) {
        co_await engine::WaitForSeconds{seconds};
        if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition)
            builder->Transition->SetActive(false);
    }

    // The screen's board controller, its first-letter tiles and this board's tiles cleared for a new
    // puzzle; nullptr (logged) when the screen has none.
    GamePlay* ClearBoard() {
        GamePlay* gp = GamePlay::Instance();
        if (!gp) {
            engine::Debug::LogError(std::string(name_) + ": the screen has no GamePlay controller",
                                    gameObject);
            return nullptr;
        }
        gp->hintBlocksList.clear();
        Self::blockArr.clear();
        return gp;
    }

    // Has the board lay out side x side tiles and fills blockArr and labels by cell: tile k is named
    // nameOf(k) and shows letters[k] in gridFont. false (logged) when the board laid out another number.
    bool LayTiles(GamePlay& gp, int side, const std::string& letters,
                  const std::function<std::string(int)>& nameOf,
                  std::vector<engine::Ref<engine::Text>>& labels) {
        const std::vector<engine::GameObject*> tiles = gp.placeBlocks(static_cast<float>(side));
        const size_t cells = static_cast<size_t>(side * side);
        if (tiles.size() != cells) {
            engine::Debug::LogError(std::string(name_) + ": the board laid out " +
                                        std::to_string(tiles.size()) + " tiles for a " +
                                        std::to_string(side) + "x" + std::to_string(side) + " grid",
                                    gameObject);
            return false;
        }
        Self::blockArr.reserve(cells);
        labels.reserve(cells);
        for (size_t k = 0; k < cells; ++k) {
            engine::GameObject* tile = tiles[k];
            tile->name = nameOf(static_cast<int>(k));
            Self::blockArr.emplace_back(tile);
            engine::Text* label = GamePlay::LetterLabel(tile);
            if (label) {
                label->text = LetterCase::TileText(letters[k]);
                label->font = gridFont;
            }
            labels.emplace_back(label);
        }
        return true;
    }

    // The first letters of the labels by cell; blank for a cell without one.
    static std::string LettersOf(const std::vector<engine::Ref<engine::Text>>& labels, char blank) {
        std::string out;
        out.reserve(labels.size());
        for (const auto& label : labels) out += label && !label->text.empty() ? WordLetters::TileOf(label->text) : blank;
        return out;
    }

    bool built_ = false;

private:
    const char* name_;
    static inline engine::Ref<Self> instance_;
};
