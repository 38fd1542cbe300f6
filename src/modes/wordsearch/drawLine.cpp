#include "modes/wordsearch/drawLine.h"

#include "common/WordBook.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/BoardLines.h"
#include "puzzle/GamePlay.h"
#include "common/ImageScriptable.h"
#include "common/SoundManager.h"
#include "modes/wordsearch/WordSearchGenerator.h"

using engine::GameObject;

void drawLine::Start() {
    startPointDone = false;
    lineRendere.Reset();
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (trail) trail->SetActive(false);
}

GameObject* drawLine::TileAt(engine::Vector2 world) const {
    GamePlay* gp = GamePlay::Instance();
    if (gp && gp->PopupCanvas && gp->PopupCanvas->ActiveInHierarchy()) return nullptr;
    return GamePlay::TileUnder(world, tileLayer);
}

void drawLine::Trace(engine::Vector3 p) {
    WordSearchGenerator* generator = WordSearchGenerator::Instance();
    // While the victory sequence runs there is nothing left to find: a press starts nothing.
    const bool wordsLeft = generator && !generator->questionArray.empty();
    // A press closes the found word's picture, and goes on to the board.
    if (engine::Input::GetPointerDown())
        if (GamePlay* gp = GamePlay::Instance(); gp && gp->PopupCanvas && gp->PopupCanvas->ActiveSelf())
            gp->PopupCanvas->SetActive(false);

    if (GameObject* tile = TileAt(p.xy())) {
        if (engine::Input::GetPointerDown() && wordsLeft) {
            if (trail) trail->SetActive(true);
            SoundManager::PlaySound("jigsawPiecePick");
            if (!lineRendere)
                NewLine();
            else
                lineRendere->positionCount = 2;
            if (!startPointDone) {
                startObject = tile;
                startPointName = tile->name;
                RestrictTargets(WordSearchGenerator::CellOf(tile));
                startMousePos = tile->transform->Position();
                startMousePos.z = 0;
                if (lineRendere) lineRendere->SetPosition(0, startMousePos);
                startPointDone = true;
            }
        }
        if (engine::Input::GetPointer() && startPointDone) {
            if (trail) trail->transform->SetPosition(p);
            endObject = tile;
            endPointName = tile->name;
            endMousePos = tile->transform->Position();
            endMousePos.z = 0;
            if (lineRendere) lineRendere->SetPosition(1, endMousePos);
        }
    }
    if (engine::Input::GetPointerUp() && startPointDone) {
        if (trail) trail->SetActive(false);
        SoundManager::PlaySound("jigsawPieceDrop");
        CheckAnswer();
    }
}

void drawLine::NewLine() {
    startMousePos = endMousePos = {};
    startPointDone = false;
    lineRendere.Reset();
    if (colors.empty() || !LineDrawer) return;
    lineColor_ = UnusedColor();
    const engine::Color color = colors[static_cast<size_t>(lineColor_)].WithAlpha(dragAlpha);
    GameObject* parent = LineDrawer->Parent();
    GameObject* line = engine::Instantiate(LineDrawer.Get(), parent);
    line->name = "Line";
    line->SetActive(true);
    auto* renderer = line->GetComponent<engine::LineRenderer>();
    if (!renderer) return;
    // The stroke is four fifths of a tile wide.
    float width = 40;
    const auto& tiles = WordSearchGenerator::blockArr;
    if (!tiles.empty() && tiles[0]) {
        auto* rect = tiles[0]->GetComponent<engine::RectTransform>();
        const float tileWidth = rect ? rect->GetWorldRect().width : tiles[0]->transform->LossyScale().x;
        width = 0.8f * tileWidth;
    }
    renderer->startWidth = renderer->endWidth = width;
    renderer->startColor = renderer->endColor = color;
    renderer->positionCount = 2;
    lineRendere = renderer;
}

void drawLine::RestrictTargets(int cell) {
    const auto& tiles = WordSearchGenerator::blockArr;
    for (const auto& tile : tiles)
        if (tile)
            if (auto* target = tile->GetComponent<engine::BoxCollider2D>()) target->SetEnabled(false);
    engine::Debug::LogDebug("Index = " + std::to_string(cell));
    GamePlay* gp = GamePlay::Instance();
    const int G = gp ? gp->gridX : 0;
    for (int i : BoardLines::TargetCells(G, cell)) {
        if (static_cast<size_t>(i) >= tiles.size() || !tiles[static_cast<size_t>(i)]) continue;
        if (auto* target = tiles[static_cast<size_t>(i)]->GetComponent<engine::BoxCollider2D>())
            target->SetEnabled(true);
    }
}

void drawLine::EnableAllTargets() {
    for (const auto& tile : WordSearchGenerator::blockArr)
        if (tile)
            if (auto* target = tile->GetComponent<engine::BoxCollider2D>()) target->SetEnabled(true);
}

void drawLine::EndDrag() {
    startMousePos = endMousePos = {};
    startPointDone = false;
    EnableAllTargets();
}

void drawLine::CancelTrace() {
    engine::Debug::Log("The line is let go: the board is covered");
    if (trail) trail->SetActive(false);
    if (lineRendere) lineRendere->positionCount = 0;
    EndDrag();
}

void drawLine::CheckAnswer() {
    WordSearchGenerator* generator = WordSearchGenerator::Instance();
    GamePlay* gp = GamePlay::Instance();
    if (!generator || !gp) {
        EndDrag();
        return;
    }
    // The letters from the start cell to the end cell along the chosen ray, both included.
    const int start = WordSearchGenerator::CellOf(startObject.Get());
    const int end = endObject ? WordSearchGenerator::CellOf(endObject.Get()) : start;
    const std::string selected =
        BoardLines::LettersOf(BoardLines::CellsAlong(gp->gridX, start, end), generator->Letters());
    engine::Debug::LogDebug("word = " + selected);

    auto& words = generator->questionArray;
    if (std::find(words.begin(), words.end(), selected) == words.end()) {
        engine::Debug::LogDebug("Wrong Ans");
        // The line fades away on its own; the next press draws a new one.
        GameObject* line = lineRendere ? lineRendere->gameObject : nullptr;
        lineRendere.Reset();
        EndDrag();
        WrongAnswer(line, selected);
        return;
    }
    const std::vector<int> cells = BoardLines::CellsAlong(gp->gridX, start, end);
    if (lineRendere) {
        // The band of the word: opaque under its letters, in a colour no word it touches has.
        lineColor_ = BandColor(gp->gridX, lineColor_, cells);
        if (static_cast<size_t>(lineColor_) < colors.size())
            lineRendere->startColor = lineRendere->endColor = colors[static_cast<size_t>(lineColor_)];
        linesList.emplace_back(lineRendere->gameObject);
    }
    GamePlay::ShowFoundLetters(cells, WordSearchGenerator::blockArr);
    lineRendere.Reset();
    EndDrag();
    if (gp->IsKidsScene) StartRoutine(DisplayImage(selected));
    if (gp->imageClue) StartRoutine(PlayObjectSound(selected));
    StartRoutine(CorrectAnswer(selected, &generator->questionArray, &WordSearchGenerator::blockArr));
}

void drawLine::BoardCleared() {
    for (const auto& line : linesList)
        if (line) engine::Destroy(line.Get());
    linesList.clear();
    ForgetBands();
}

std::string drawLine::VictoryScene() const {
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->Name() : gameObject->GetScene()->Name();
}

void drawLine::AfterVictory(const std::string& sceneName) {
    GamePlay* gp = GamePlay::Instance();
    if (gp && gp->Generator)
        StartRoutine(BackToWordEntry());
    else
        StartRoutine(NextScreen(sceneName));
}

engine::Routine drawLine::BackToWordEntry() {
    GameManager::Instance()->OnBack();
    co_await engine::WaitForSeconds{1.1};
    if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition) builder->Transition->SetActive(false);
}

engine::Routine drawLine::NextScreen(std::string recentScene) {
    SceneBuilder::ReloadScene(recentScene, 0.4);
    co_await engine::WaitForSeconds{0.5};
    if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition) builder->Transition->SetActive(false);
}

engine::Routine drawLine::DisplayImage(std::string word) {
    const std::string lower = ImageScriptable::ToLower(word);
    GamePlay* gp = GamePlay::Instance();
    if (!gp) co_return;
    engine::Image* picture = gp->displayImage ? gp->displayImage->GetComponent<engine::Image>() : nullptr;
    if (picture) picture->sprite.clear();
    if (gp->displayWord) gp->displayWord->text = GamePlay::ListedText(word);
    if (gp->PopupCanvas) {
        gp->PopupCanvas->SetActive(true);
        if (auto* pop = gp->PopupCanvas->GetComponentInChildren<engine::Animator>()) pop->SetTrigger("show");
    }
    GameManager* gm = GameManager::Instance();
    if (picture && gm->imagesDatabase) picture->sprite = gm->imagesDatabase->PictureOf(WordBook::PictureWord(word));
    StartRoutine(PlayObjectSound(lower));
    // A press closes it sooner; the picture of a word found meanwhile is left to its own time.
    const int show = ++popupShows_;
    co_await engine::WaitForSeconds{2.5};
    if (gp->PopupCanvas && show == popupShows_) gp->PopupCanvas->SetActive(false);
}

engine::Routine drawLine::PlayObjectSound(std::string word) {
    const std::string lower = ImageScriptable::ToLower(word);
    co_await engine::WaitForSeconds{0};
    GameManager* gm = GameManager::Instance();
    if (!_audioSource || !gm->imagesDatabase) co_return;
    const std::string clip = gm->imagesDatabase->SpokenWordOf(WordBook::PictureWord(word));
    if (clip.empty()) co_return;
    _audioSource->Play(clip);
}
