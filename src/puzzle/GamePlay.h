#pragma once
// The controller of a word-search game-play screen: which mode the screen plays, the screen's pieces (the
// board area, the tile template, the word or picture holders, the picture popup, the mascot, the
// particles), and the first-letter tiles the hints use. The grid generator has it lay out the board
// and list the words.
//
// A tile (the template blockPref and its copies) is a rectangle tagged "block" with a BoxCollider2D as
// its pointer target, a background image of its own (transparent; the hint picture when hinted), and as
// its first child the label of its letter.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "common/GameCategory.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class GamePlay : public engine::Component {
public:
    static GamePlay* Instance();

    GameCategory _gameCategory = GameCategory::KIDS;
    // G, the side of the current board in cells.
    int gridX = 0;
    // The first-letter tile of each word still to be found, in the order of the words to find.
    std::vector<engine::Ref<engine::GameObject>> hintBlocksList;
    // The board area (found by the name "BlocksContainer" before the first frame).
    engine::Ref<engine::RectTransform> BlockContainer;
    // Hint credits a new player starts with.
    int hintCounter = 999;
    engine::Ref<engine::GameObject> blockPref;
    // The picture put on a hinted tile.
    std::string hintSprite;
    std::vector<engine::Ref<engine::Text>> wordsHolderList;
    std::vector<engine::Ref<engine::Image>> ImagesHolderList;
    engine::Ref<engine::GameObject> PopupCanvas;
    engine::Ref<engine::GameObject> displayImage;
    // The found word under the pop-up's picture, as the list shows it.
    engine::Ref<engine::Text> displayWord;
    bool IsKidsScene = false;
    bool Generator = false;
    bool imageClue = false;
    engine::Ref<engine::Animator> CharacterAnim;
    engine::Ref<engine::GameObject> particles;
    // The big "Well done!" of the victory (shown with the particles).
    engine::Ref<engine::GameObject> wellDone;

    // Sets gridX and lays out G x G tiles in the board area; returns them by cell index.
    std::vector<engine::GameObject*> placeBlocks(float gridSize);
    // Shows the words to find, word i in holder i, and names each holder after its word (upper case).
    // Words beyond the last holder are not shown (logged).
    void placeWordsInHolder(const std::vector<std::string>& wordsArr);
    // A board's word (tile letters) as the list and the pop-up show it: in English the capitals, in another
    // language the word as written ("éléphant"); in small letters when a grown-up chose them (LetterCase).
    static std::string ListedText(const std::string& tiles);
    // How many words the screen can list.
    int HolderCount() const;
    // The holder named after a word, or nullptr.
    engine::GameObject* FindHolder(const std::string& word) const;
    // Empties every holder (no picture or text); with recolour also colours it (0, 0, 0, 1).
    void ClearHolders(bool recolour);
    // The found-word path both boards share, in three steps the board's selection component takes.
    //
    // WordFound: the word is struck out in its holder (on picture-clue screens its card is dimmed and
    // ticked; a word no holder shows is taken all the same, with a warning), "right" is heard, and the
    // word leaves the board's lists: words (the list to find, parallel to hintBlocksList) and its own
    // first-letter tile leaves hintBlocksList with its hint marker (also when the word was found where
    // its letters are spelled again by chance; a marker on any other tile belongs to another word and
    // stays); the hint button is updated.
    void WordFound(std::vector<std::string>& words, const std::string& word);
    // The letters of a found word's cells turn white, to read on its coloured band (tiles by cell index).
    static void ShowFoundLetters(const std::vector<int>& cells,
                                 const std::vector<engine::Ref<engine::GameObject>>& tiles);
    // The colour of letters on a found word's band.
    static constexpr engine::Color kFoundLetter = engine::Color::White();
    // With words left: the mascot's thumbs-up, on the small children's screens once the picture popup
    // is over.
    engine::Routine PraiseFoundWord();
    // After the last word: the victory (fanfare, the mascot's dance, "good job" spoken, a big "Well done!"
    // and the confetti, then the overlay
    // comes back over the board), then the holders are emptied and the tiles destroyed; under the overlay
    // the rate-us question may then be asked (LovingTheGame::AskAtBreak), and this waits for its answer.
    // The board goes on to its next screen. tiles is the board's own list of its tiles (a list that outlives
    // the routine), read when the board is cleared.
    engine::Routine FinishBoard(const std::vector<engine::Ref<engine::GameObject>>& tiles);

    // Bound to the new-puzzle button: a fresh puzzle of the same level (on the make-your-own play
    // screen: back to the word entry).
    void NewPuzzle();
    engine::Routine newPuzzlesss(std::string recentScene);

    // The pieces of a tile.
    static engine::Image* BackgroundImage(const engine::GameObject* tile);
    static engine::Text* LetterLabel(const engine::GameObject* tile);
    // The pointer in world units, on the board's plane (z 0); none while there is no main camera.
    static std::optional<engine::Vector3> PointerOnBoard();
    // The tile whose pointer target (on the layer, switched on) contains a world point, or nullptr.
    static engine::GameObject* TileUnder(engine::Vector2 world, int layer);
    // Canvases sorting at this order or above are drawn over the screen: the banner, the loader's overlay
    // and touch blocker, the plugin's panels and dialogs, house ads. The screen's own UI, the shared top
    // bar and the little ones' picture pop-up (order 10: a press closes it and starts the drag) sort
    // below it.
    static constexpr int kOverScreenOrder = 11;
    // Whether such a canvas takes the pointer where it is now (a panel's dimmed background does): the
    // board is covered there, and the boards, which read the pointer themselves, leave it alone.
    static bool PointerCoveredByUI();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
    static engine::Ref<GamePlay> instance;
};
