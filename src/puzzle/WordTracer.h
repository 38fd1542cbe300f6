#pragma once
// What the two ways of finding a word on a board share (drawLine's straight lines, ZigZagLine's bent
// traces): the finger on the board, let go when a panel, dialog or popup covers it; the found word's
// band in a colour no word next to it has; a wrong answer's fading trace, the mascot's shake and the
// "wrong" sound; and the found-word sequence: the word struck out and its hint marker gone
// (GamePlay::WordFound), onWordFound, praise while words are left, and after the last one the victory
// sequence, onVictory and the next puzzle. What a mode does with the finger, which words and tiles it
// has and what follows its victory are its own.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

class WordTracer : public engine::Component {
public:
    // The template every line (or segment) is made from: a LineRenderer, copied under the trace's parent.
    engine::Ref<engine::GameObject> LineDrawer;
    // The marker that follows the finger while a line or trace is under way.
    engine::Ref<engine::GameObject> trail;
    // Whether a line or trace is under way, and its first tile.
    bool startPointDone = false;
    engine::Ref<engine::GameObject> startObject;
    // The line colours, opaque: a found word's band. While the finger draws, the line is this transparent.
    std::vector<engine::Color> colors;
    float dragAlpha = 0.5f;
    // The layer of the tiles' pointer targets.
    int tileLayer = 8;

    // Told of every answer: the word found, or the letters of a line that is no word; and of the
    // victory, with the screen's name.
    engine::Signal<const std::string&> onWordFound;
    engine::Signal<const std::string&> onWrongAnswer;
    engine::Signal<const std::string&> onVictory;
    // The last word of the board is found: the victory sequence begins.
    engine::Signal<> onAllFound;

protected:
    // Moves the marker with the finger on the board and lets go of a line under way when the board is
    // covered; otherwise hands the finger's point to Trace.
    void Update() override;
    virtual void Trace(engine::Vector3 finger) = 0;
    // Ends the line under way without an answer: no sound, no line, every tile takeable again.
    virtual void CancelTrace() = 0;

    // A colour for a found word's band on cells of a board gridSide tiles wide, apart from the bands
    // next to it (`current` when it is apart already), remembered with the cells for the next bands.
    int BandColor(int gridSide, int current, const std::vector<int>& cells);
    // A fresh line's colour, one no found word has while there are colours left.
    int UnusedColor() const;
    // The wrong answer: the trace (when there is one) fades away on its own, the mascot shakes its head,
    // "wrong" is heard and onWrongAnswer told.
    void WrongAnswer(engine::GameObject* trace, const std::string& letters);
    // The found-word sequence for a word of words (the mode's list) on tiles; then AfterVictory.
    engine::Routine CorrectAnswer(std::string word, std::vector<std::string>* words,
                                  const std::vector<engine::Ref<engine::GameObject>>* tiles);
    // The word is struck out of the list (a mode's own bookkeeping, before onWordFound).
    virtual void WordStruck(const std::string&) {}
    // The victory sequence is over (before onVictory): the mode's lines go, say.
    virtual void BoardCleared() {}
    // The screen's name for onVictory.
    virtual std::string VictoryScene() const = 0;
    // What follows the victory: the next puzzle.
    virtual void AfterVictory(const std::string& sceneName) = 0;
    // Forgets the bands of the found words (a new board).
    void ForgetBands();

private:
    std::vector<int> foundColors_;              // palette indices of the found words' bands
    std::vector<std::vector<int>> foundCells_;  // their cells, parallel to foundColors_
    bool victoryStarted_ = false;
};
