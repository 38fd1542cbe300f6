#include "puzzle/WordTracer.h"

#include "common/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "puzzle/BoardLines.h"
#include "puzzle/FadingTrace.h"
#include "puzzle/GamePlay.h"

void WordTracer::Update() {
    const std::optional<engine::Vector3> pointer = GamePlay::PointerOnBoard();
    if (!pointer) return;
    const engine::Vector3 p = *pointer;
    if (trail) trail->transform->SetPosition(p);
    // A panel, dialog or popup over the board takes the finger: a press there starts nothing, and a line
    // under way when one opens over it is let go.
    if ((engine::Input::GetPointerDown() || startPointDone) && GamePlay::PointerCoveredByUI()) {
        if (startPointDone) CancelTrace();
        return;
    }
    Trace(p);
}

int WordTracer::UnusedColor() const {
    return BoardLines::PickUnusedColor(static_cast<int>(colors.size()), foundColors_,
                                       [](int a, int b) { return engine::Random::Range(a, b); });
}

int WordTracer::BandColor(int gridSide, int current, const std::vector<int>& cells) {
    const int color = BoardLines::PickColorApart(gridSide, static_cast<int>(colors.size()), current, cells,
                                                 foundColors_, foundCells_,
                                                 [](int a, int b) { return engine::Random::Range(a, b); });
    foundColors_.push_back(color);
    foundCells_.push_back(cells);
    return color;
}

void WordTracer::ForgetBands() {
    foundColors_.clear();
    foundCells_.clear();
}

void WordTracer::WrongAnswer(engine::GameObject* trace, const std::string& letters) {
    if (trace) FadingTrace::Start(trace);
    GamePlay* gp = GamePlay::Instance();
    if (gp && gp->CharacterAnim) gp->CharacterAnim->SetTrigger("wrong");
    SoundManager::PlaySound("wrong");
    onWrongAnswer.Invoke(letters);
}

engine::Routine WordTracer::CorrectAnswer(std::string word, std::vector<std::string>* words,
                                          const std::vector<engine::Ref<engine::GameObject>>* tiles) {
    GamePlay* gp = GamePlay::Instance();
    if (!gp || !words || !tiles) co_return;

    gp->WordFound(*words, word);
    WordStruck(word);
    onWordFound.Invoke(word);

    if (!words->empty()) {
        co_await gp->PraiseFoundWord();
        co_return;
    }
    if (victoryStarted_) co_return;
    victoryStarted_ = true;
    onAllFound.Invoke();

    co_await gp->FinishBoard(*tiles);
    BoardCleared();
    const std::string sceneName = VictoryScene();
    onVictory.Invoke(sceneName);
    AfterVictory(sceneName);
}
