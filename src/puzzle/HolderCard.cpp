#include "puzzle/HolderCard.h"

#include "appflow/GameManager.h"
#include "common/ImageScriptable.h"
#include "common/WordBook.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

bool HolderCard::Shows() const {
    return (word && !word->text.empty()) || (picture && !picture->sprite.empty()) ||
           (caption && !caption->text.empty());
}

std::string HolderCard::Word() const {
    if (!Shows()) return {};
    // The holder is named after its word once the puzzle has placed it.
    if (word) return ImageScriptable::ToLower(word->gameObject->name);
    if (picture) return ImageScriptable::ToLower(picture->gameObject->name);
    return {};
}

void HolderCard::Say() {
    const std::string shown = Word();
    if (shown.empty()) return;
    if (auto* bounce = GetComponent<engine::Animator>()) bounce->SetTrigger("tapped");
    GameManager* gm = GameManager::Existing();
    // The word's picture name ("chat" is CAT's word in French) has its voice in the game's language.
    const std::string clip = gm && gm->imagesDatabase ? gm->imagesDatabase->SpokenWordOf(WordBook::PictureWord(shown)) : "";
    if (clip.empty()) {
        engine::Debug::LogWarning("HolderCard: the word \"" + shown + "\" has no spoken word to say", gameObject);
        return;
    }
    if (engine::AudioSource* v = voice.Get()) v->Play(clip);
}

void HolderCard::LateUpdate() {
    if (!card) return;
    const bool shows = Shows();
    card->color.a = shows ? shownAlpha : 0;
    // A card that shows nothing takes no taps (an empty card may lie under a shown one).
    card->raycastTarget = shows;
    // A picture holder without a picture would draw as a plain square.
    if (picture && picture->Enabled() == picture->sprite.empty()) picture->SetEnabled(!picture->sprite.empty());
    if (engine::Image* small = smallPicture.Get()) {
        const std::string shown = Word();
        if (shown != pictured_) {
            pictured_ = shown;
            GameManager* gm = GameManager::Existing();
            small->sprite = gm && gm->imagesDatabase && !shown.empty()
                                ? gm->imagesDatabase->PictureOf(WordBook::PictureWord(shown))
                                : "";
        }
        small->SetEnabled(!small->sprite.empty());
        small->color.a = word && word->strikethrough ? 0.5f : 1.f;
    }
}
