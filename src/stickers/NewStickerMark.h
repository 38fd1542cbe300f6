#pragma once
// The small "new sticker" mark a board shows on a found word the first time the word's sticker is earned:
// a round badge with the word's picture and a star at the top-right corner of the word (or its picture)
// in the list. It pops in (once the picture popup of small children's screens has gone, so the child
// sees it), stays a moment, fades and goes. It takes no pointer and blocks nothing.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

class WordTracer;

class NewStickerMark : public engine::Component {
public:
    // A word found on the board (its tile letters) earns its picture's sticker, and when the sticker is
    // new the mark pops on the word's holder. True when the sticker is new.
    static bool WordFound(const std::string& word);
    // The words a board's tracer finds (its onWordFound) earn their stickers, and the victory shows those
    // new on this board flying into their badge (NewStickersBadge); set by the board's builder.
    static void ListenTo(WordTracer& tracer);
    // Puts a mark with the picture on a holder of the word list (nullptr when there is no holder).
    static NewStickerMark* Show(engine::GameObject* holder, const std::string& picture);

    static constexpr const char* ObjectName = "NewStickerMark";

    // The visible badge, hidden until the mark pops in.
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Animator> animator;
    // Seconds the badge stays after popping in, before it fades.
    float holdSeconds = 1.8f;
    float fadeSeconds = 0.3f;

    bool Shown() const;

protected:
    void Start() override;

private:
    engine::Routine Run();
};
