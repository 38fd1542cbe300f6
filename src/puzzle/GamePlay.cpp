#include "puzzle/GamePlay.h"

#include "common/LetterCase.h"
#include "common/WordBook.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/ui/LovingTheGame.h"
#include "puzzle/BlockPlacing.h"
#include "common/ImageScriptable.h"
#include "puzzle/ShowHint.h"
#include "common/SoundManager.h"

engine::Ref<GamePlay> GamePlay::instance;

GamePlay* GamePlay::Instance() {
    return instance.Get();
}

void GamePlay::Awake() {
    instance = this;
}

void GamePlay::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GamePlay::Start() {
    if (auto* area = engine::GameObject::Find("BlocksContainer"))
        BlockContainer = area->GetComponent<engine::RectTransform>();
    if (!BlockContainer)
        engine::Debug::LogError("GamePlay: the screen has no board area \"BlocksContainer\"", gameObject);
    ClearHolders(false);
    if (PopupCanvas) PopupCanvas->SetActive(false);
    if (particles) particles->SetActive(false);
    if (wellDone) wellDone->SetActive(false);
}

engine::Image* GamePlay::BackgroundImage(const engine::GameObject* tile) {
    return tile ? tile->GetComponent<engine::Image>() : nullptr;
}

engine::Text* GamePlay::LetterLabel(const engine::GameObject* tile) {
    if (!tile || tile->transform->ChildCount() == 0) return nullptr;
    return tile->transform->GetChild(0)->gameObject->GetComponent<engine::Text>();
}

std::optional<engine::Vector3> GamePlay::PointerOnBoard() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return std::nullopt;
    const engine::Vector2 screen = engine::Input::PointerPosition();
    engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    p.z = 0;
    return p;
}

bool GamePlay::PointerCoveredByUI() {
    return engine::EventSystem::IsPointerOverUI(engine::Input::PointerPosition(), kOverScreenOrder);
}

engine::GameObject* GamePlay::TileUnder(engine::Vector2 world, int layer) {
    for (engine::BoxCollider2D* hit : engine::Physics2D::OverlapPointAll(world, 1 << layer))
        if (hit->gameObject->CompareTag("block") && hit->IsActiveAndEnabled()) return hit->gameObject;
    return nullptr;
}

std::vector<engine::GameObject*> GamePlay::placeBlocks(float gridSize) {
    gridX = static_cast<int>(gridSize);
    return BlockPlacing::StartPlacing(BlockContainer.Get(), blockPref.Get(), gridSize);
}

int GamePlay::HolderCount() const {
    return static_cast<int>(imageClue ? ImagesHolderList.size() : wordsHolderList.size());
}

std::string GamePlay::ListedText(const std::string& tiles) {
    if (WordBook::Current() == WordLanguage::English) return LetterCase::Shown(ImageScriptable::ToUpper(tiles));
    return LetterCase::Shown(WordBook::ListedWord(tiles));
}

void GamePlay::placeWordsInHolder(const std::vector<std::string>& wordsArr) {
    const size_t holders = static_cast<size_t>(HolderCount());
    if (wordsArr.size() > holders) {
        engine::Debug::LogError("GamePlay: " + std::to_string(wordsArr.size()) + " words to find but only " +
                                    std::to_string(holders) + " holders on the screen",
                                gameObject);
    }
    const size_t n = std::min(wordsArr.size(), holders);
    if (imageClue) {
        GameManager* gm = GameManager::Instance();
        for (size_t i = 0; i < n; ++i) {
            engine::Image* holder = ImagesHolderList[i].Get();
            if (!holder) continue;
            const std::string picture =
                gm->imagesDatabase ? gm->imagesDatabase->PictureOf(WordBook::PictureWord(wordsArr[i])) : "";
            holder->sprite = picture;
            // The holder carries the word's name even without a picture, so that finding the word still
            // marks it and the puzzle can be finished; its caption then shows the word.
            holder->gameObject->name = wordsArr[i];
            if (engine::Transform* caption = holder->transform->Find("Caption"))
                if (auto* text = caption->gameObject->GetComponent<engine::Text>())
                    text->text = picture.empty() ? ListedText(wordsArr[i]) : "";
            if (picture.empty())
                engine::Debug::LogWarning("GamePlay: no picture for the word \"" + wordsArr[i] + "\"",
                                          gameObject);
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            engine::Text* label = wordsHolderList[i].Get();
            if (!label) continue;
            const std::string upper = ImageScriptable::ToUpper(wordsArr[i]);
            label->text = ListedText(upper);
            label->gameObject->name = upper;
        }
    }
}

engine::GameObject* GamePlay::FindHolder(const std::string& word) const {
    if (imageClue) {
        for (auto& holder : ImagesHolderList)
            if (holder && holder->gameObject->name == word) return holder->gameObject;
    } else {
        for (auto& holder : wordsHolderList)
            if (holder && holder->gameObject->name == word) return holder->gameObject;
    }
    return nullptr;
}

void GamePlay::ClearHolders(bool recolour) {
    if (imageClue) {
        for (auto& holder : ImagesHolderList) {
            if (!holder) continue;
            holder->sprite.clear();
            if (recolour) holder->color = {0, 0, 0, 1};
            if (holder->transform->ChildCount() > 0)
                holder->transform->GetChild(0)->gameObject->SetActive(false);
            if (engine::Transform* caption = holder->transform->Find("Caption"))
                if (auto* text = caption->gameObject->GetComponent<engine::Text>()) text->text.clear();
        }
    } else {
        for (auto& label : wordsHolderList) {
            if (!label) continue;
            label->text.clear();
            if (recolour) label->color = {0, 0, 0, 1};
        }
    }
}

void GamePlay::NewPuzzle() {
    if (leaving_) return;
    auto* scene = engine::SceneManager::GetActiveScene();
    StartRoutine(newPuzzlesss(scene ? scene->Name() : gameObject->GetScene()->Name()));
}

engine::Routine GamePlay::newPuzzlesss(std::string recentScene) {
    leaving_ = true;
    SoundManager::PlaySound("play");
    if (recentScene != "GeneratorGamePlay") {
        if (auto* builder = SceneBuilder::Instance(); builder && builder->Transition)
            builder->Transition->SetActive(true);
        SoundManager::PlaySound("transitionFirstPart");
        SceneBuilder::ReloadScene(recentScene, 1.5);
        co_await engine::WaitForSeconds{1.5};
        SoundManager::PlaySound("transitionFirstPart");
    } else {
        GameManager::Instance()->OnBack();
    }
}

void GamePlay::WordFound(std::vector<std::string>& words, const std::string& word) {
    if (engine::GameObject* holder = FindHolder(word)) {
        if (imageClue) {
            if (auto* image = holder->GetComponent<engine::Image>()) image->color = {1, 1, 1, 0.5f};
            if (holder->transform->ChildCount() > 0)
                holder->transform->GetChild(0)->gameObject->SetActive(true);
        } else if (auto* label = holder->GetComponent<engine::Text>()) {
            label->color = {0, 0, 0, 0.5f};
            label->strikethrough = true;
        }
    } else {
        engine::Debug::LogWarning("GamePlay: no holder shows the word \"" + word + "\"", gameObject);
    }
    SoundManager::PlaySound("right");

    const auto k = static_cast<size_t>(std::find(words.begin(), words.end(), word) - words.begin());
    engine::Ref<engine::GameObject> firstLetterTile;
    if (k < hintBlocksList.size()) {
        firstLetterTile = hintBlocksList[k];
        hintBlocksList.erase(hintBlocksList.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (engine::Image* marker = BackgroundImage(firstLetterTile.Get())) {
        marker->sprite.clear();
        marker->color = {1, 1, 1, 0};
    }
    if (ShowHint* hint = ShowHint::Instance()) hint->changeHintSprite();
    words.erase(std::remove(words.begin(), words.end(), word), words.end());
}

void GamePlay::ShowFoundLetters(const std::vector<int>& cells,
                                const std::vector<engine::Ref<engine::GameObject>>& tiles) {
    for (int cell : cells) {
        if (cell < 0 || static_cast<size_t>(cell) >= tiles.size()) continue;
        if (engine::Text* letter = LetterLabel(tiles[static_cast<size_t>(cell)].Get()))
            letter->color = kFoundLetter;
    }
}

engine::Routine GamePlay::PraiseFoundWord() {
    if (IsKidsScene) co_await engine::WaitForSeconds{2.55};
    if (CharacterAnim) CharacterAnim->SetTrigger("thumbsUp");
}

engine::Routine GamePlay::FinishBoard(const std::vector<engine::Ref<engine::GameObject>>& tiles) {
    co_await engine::WaitForSeconds{1.55};
    SoundManager::PlaySound("victory");
    if (CharacterAnim) CharacterAnim->SetTrigger("dance");
    SoundManager::PlaySound("goodjob");
    if (particles) {
        particles->SetActive(true);
        for (auto* burst : particles->GetComponentsInChildren<engine::ParticleBurst>()) burst->Play();
    }
    if (wellDone) {
        wellDone->SetActive(true);
        if (auto* pop = wellDone->GetComponent<engine::Animator>()) pop->SetTrigger("show");
    }
    co_await engine::WaitForSeconds{2.8};
    SceneBuilder* builder = SceneBuilder::Instance();
    if (builder && builder->Transition) builder->Transition->SetActive(true);
    SoundManager::PlaySound("transitionFirstPart");
    co_await engine::WaitForSeconds{0.8};

    ClearHolders(true);
    if (wellDone) wellDone->SetActive(false);
    for (const auto& tile : tiles)
        if (tile) engine::Destroy(tile.Get());
    // The break between two puzzles, the overlay over the finished board: the one time the question
    // "Do you like this game?" may come.
    co_await BrelkPlugin::UI::RateUs::LovingTheGame::AskAtBreak();
}
