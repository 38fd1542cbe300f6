#pragma once
// The "new stickers!" moment of a board's victory: the stickers this board earned for the first time fly,
// one after another, from their words in the list into a small sticker-book badge at the bottom right,
// whose count goes up as each arrives; it stays until the next board comes. A tap on the badge leaves the
// victory for the sticker room. A board that earned no new sticker shows none.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class WordTracer;

class NewStickersBadge : public engine::Component {
public:
    static constexpr const char* ObjectName = "NewStickersBadge";

    // Builds the badge (hidden) on a canvas of its own and follows the board's tracer: each new sticker
    // earned is remembered with its word, and the last word found starts the moment.
    static NewStickersBadge* Follow(WordTracer& tracer);

    // A word of the board (as the list holds it) earned the new sticker of a picture.
    void Earned(const std::string& word, const std::string& picture);
    // The stickers of this board flown in so far, and all of them.
    int Count() const { return arrived_; }
    int Earned() const { return static_cast<int>(earned_.size()); }
    bool Shown() const;
    // The badge's tap: the sticker room (the victory's next board is not taken).
    void Tapped();

    // The badge, the text of its count and its pop.
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Animator> pop;
    engine::Ref<WordTracer> tracer;
    // From the last word found to the first flight (the board's "Well done!" is up then), from one
    // sticker's start to the next one's, and a flight's length.
    float delaySeconds = 1.8f;
    float gapSeconds = 0.3f;
    float flySeconds = 0.6f;

private:
    struct Sticker {
        std::string word, picture;
    };
    void AllFound();
    engine::Routine Fly();
    engine::Routine FlyOne(Sticker sticker);
    std::vector<Sticker> earned_;
    int arrived_ = 0;
    bool started_ = false;
};
