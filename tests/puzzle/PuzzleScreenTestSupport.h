#pragma once
// A word-search screen on the headless backend, with helpers to drag words as a finger would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/GamePlay.h"
#include "modes/wordsearch/WordSearchGenerator.h"
#include "puzzle/WordSearchLayout.h"
#include "modes/wordsearch/PuzzleScenes.h"
#include "support/Harness.h"

namespace puzzle_test {

class PuzzleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::levelNumber = 1;
        GameManager::rateUsCounter = 0;
        RegisterPuzzleScenes();
    }

    // Opens a screen at a level and runs until its overlay routine has run (1.1 s).
    void Open(const std::string& scene, int level = 1) {
        GameManager::levelNumber = level;
        ASSERT_NE(h.LoadScene(scene), nullptr) << scene;
        h.StepSeconds(1.2);
        ASSERT_NE(generator(), nullptr);
        ASSERT_TRUE(generator()->Built()) << "no puzzle was built on " << scene;
    }

    WordSearchGenerator* generator() const { return WordSearchGenerator::Instance(); }
    GamePlay* gamePlay() const { return GamePlay::Instance(); }
    int G() const { return gamePlay()->gridX; }

    engine::Vector3 centreOf(int cell) const {
        return WordSearchGenerator::blockArr.at(static_cast<size_t>(cell))->transform->Position();
    }
    const WordSearchLayout::PlacedWord& placed(const std::string& word) const {
        for (const auto& p : generator()->Layout().placedWords)
            if (p.word == word) return p;
        ADD_FAILURE() << word << " was not placed";
        return generator()->Layout().placedWords.front();
    }
    std::vector<std::string> remaining() const { return generator()->questionArray; }
    // The letters the tiles of a placed word show, in reading order; the word as its list holder shows it.
    std::string tileTexts(const std::string& word) const {
        std::string out;
        const auto& p = placed(word);
        for (int k = 0; k < int(p.word.size()); ++k) out += GamePlay::LetterLabel(tile(p.cell(k)))->text;
        return out;
    }
    std::string listed(const std::string& word) const {
        return gamePlay()->FindHolder(word)->GetComponent<engine::Text>()->text;
    }
    engine::GameObject* tile(int cell) const { return WordSearchGenerator::blockArr.at(static_cast<size_t>(cell)).Get(); }
    bool overlayShown() const {
        auto* builder = SceneBuilder::Instance();
        return builder && builder->Transition && builder->Transition->ActiveSelf();
    }
    // Taps a control of the screen where a finger would: the centre of its rectangle.
    void tap(const std::string& objectName) {
        engine::GameObject* g = h.Find(objectName);
        ASSERT_NE(g, nullptr) << objectName;
        h.Tap(g->GetComponent<engine::RectTransform>()->GetScreenRect().center());
    }
    // Finds every word still to be found.
    void findAll() {
        while (!remaining().empty()) {
            const std::string word = remaining().front();
            dragWord(word);
            const auto left = remaining();
            ASSERT_EQ(std::count(left.begin(), left.end(), word), 0) << word << " was not taken";
            if (gamePlay()->PopupCanvas) h.StepUntil([&] { return !gamePlay()->PopupCanvas->ActiveSelf(); });
        }
    }

    // Press on one cell, drag through the cells between, release on the last.
    void dragCells(int from, int to, int steps = 6) {
        h.PressWorld(centreOf(from));
        h.DragWorld(centreOf(to), 0, steps);
        h.ReleaseWorld(centreOf(to));
    }
    void dragWord(const std::string& word) {
        const auto& p = placed(word);
        dragCells(p.startCell, p.endCell());
    }

    engine::Harness h;
};

}  // namespace puzzle_test
