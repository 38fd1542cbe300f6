#pragma once
// The word-pack shop ("MoreWords", reached through the parental gate): the packs the server offers,
// each with a "Get" button; a pack being fetched shows a progress bar, an installed one says where to
// play it and can be removed by a grown-up (the parental gate, then a question). When the list can't be
// fetched the screen says so and offers to try again.
//
// The screen's builder gives the labels and a factory for the rows; the shop fills them.
#include <functional>
#include <string>
#include <vector>

#include "wordpacks/WordPacks.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class WordShop : public engine::Component {
public:
    // The pieces of one pack's row.
    struct Row {
        std::string name;
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Button> get;
        engine::Ref<engine::Text> getLabel;
        engine::Ref<engine::GameObject> bar;      // the progress bar, shown while fetching
        engine::Ref<engine::RectTransform> fill;  // its filled part, widened with the progress
        float barWidth = 0;
        engine::Ref<engine::Text> note;  // size, progress or where to play it
        engine::Ref<engine::Button> remove;  // shown while the pack is installed
    };

    // A text of the shop in the game's language (the localization table's entry id), english without one.
    static std::string Said(const std::string& id, const std::string& english);
    // The shop's texts in English.
    static constexpr const char* kLooking = "Looking for word packs…";
    static constexpr const char* kChoose = "Tap Get to add a pack of words.";
    static constexpr const char* kNoList = "No word packs could be found. Is the internet on?";
    static constexpr const char* kNone = "There are no word packs yet.";
    static constexpr const char* kReady = "Play it in Little ones and Picture clues!";
    static constexpr const char* kFailed = "That did not work. Try again?";
    // The question after the gate, its answers and the button (localization ids, English texts).
    static constexpr const char* kRemoveTitleId = "pack_remove_title";
    static constexpr const char* kRemoveTitle = "Remove this word pack?";
    static constexpr const char* kRemoveMessageId = "pack_remove_message";
    static constexpr const char* kRemoveMessage =
        "Its words, pictures and voices leave this device. You can get it again later.";
    static constexpr const char* kRemoveId = "pack_remove";
    static constexpr const char* kRemove = "Remove";
    static constexpr const char* kKeepId = "pack_keep";
    static constexpr const char* kKeep = "Keep";

    engine::Ref<engine::Text> status;
    engine::Ref<engine::GameObject> list;   // the rows' parent
    engine::Ref<engine::GameObject> retry;  // shown when the list can't be fetched
    float retryRoom = 0;  // how far the rows move down, under the retry button, while it shows
    // Makes the row of the index-th offer under `list`.
    std::function<Row(engine::GameObject* list, const WordPacks::Offer& offer, int index)> makeRow;

    // Fetches the list again (bound to the retry button).
    void Refresh();
    // Bound to a row's button: "Get" fetches and installs the pack, "Ready" opens its level choice.
    void Get(const std::string& name);
    // Bound to an installed pack's remove button: the parental gate, then the question; "Remove" deletes
    // the pack and lists it again as not installed. Taps while the gate or the question is open are
    // ignored.
    void AskToRemove(const std::string& name);
    bool Asking() const { return asking_; }

    // Where the list's top is while the list shows (the screen's layout of this shape); the rows stand
    // retryRoom lower while the retry button shows.
    void PlaceList(float top);

    const std::vector<Row>& Rows() const { return rows_; }
    const std::vector<WordPacks::Offer>& Offers() const { return offers_; }
    // A size for people: "0.7 MB", "120 KB".
    static std::string SizeText(long long bytes);

protected:
    void Start() override;

private:
    float listTop_ = 0;
    bool listTopKnown_ = false;
    bool listFailed_ = false;  // the last fetch of the list failed (the retry button shows)
    void applyListTop();
    void Show(bool ok, std::vector<WordPacks::Offer> offers);
    engine::Routine ShowOnceLoaded(bool ok, std::vector<WordPacks::Offer> offers);
    Row* RowOf(const std::string& name);
    void ShowState(Row& row, const WordPacks::Offer& offer);
    void ShowProgress(const std::string& name, int percent);
    void Finished(const std::string& name, bool ok);

    void Ask(const std::string& name);

    std::vector<WordPacks::Offer> offers_;
    std::vector<WordPacks::Offer> fetched_;  // as the server gave them
    bool fetchedOk_ = false;
    std::vector<Row> rows_;
    bool fetching_ = false;
    bool asking_ = false;
};
