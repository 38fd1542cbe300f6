#pragma once
// The layout shared by the word-search game-play screens, as the 1080 x 1920 portrait design has it (on a
// screen of another shape, and in landscape with the board beside the list, BoardScreenLayout moves the
// pieces and the board's camera, and does again when the shape changes):
//
//   header band in the mode's colour: back button, the mascot, new-puzzle button, hint button with its
//   credit count;
//   the board: a world-space canvas seen by the orthographic camera, with the board area
//   "BlocksContainer" (1040 x 1040, so 12 x 12 tiles are 86 units), the tile template, the lines and
//   the finger marker;
//   below it the words to find (text cards, or picture cards on picture-clue screens);
//   the picture popup (small children's screens) and the celebration particles above everything.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "common/GameCategory.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class GamePlay;

struct WordSearchScreenOptions {
    GameCategory category = GameCategory::BIGKIDS;
    bool kids = false;         // GamePlay::IsKidsScene
    bool imageClue = false;    // GamePlay::imageClue
    bool generator = false;    // GamePlay::Generator
    int familyColor = 1;       // index into the scene loader's colour table
    int wordHolders = 9;       // text holders (screens that list words as text)
    int pictureHolders = 10;   // picture holders (picture-clue screens)
};

// The pieces a mode's screen adds its generator and selection to (the straight-line boards'
// BuildStraightLineBoard, the zigzag screen).
struct WordSearchScreenParts {
    engine::GameObject* board = nullptr;         // the world-space canvas of the board
    engine::GameObject* lines = nullptr;         // parent of the drawn lines, above the tiles
    engine::GameObject* lineTemplate = nullptr;  // inactive LineRenderer template under lines
    engine::GameObject* trail = nullptr;         // the finger marker
    engine::GameObject* templates = nullptr;     // inactive holder of templates
    engine::GameObject* tileTemplate = nullptr;
    engine::GameObject* controller = nullptr;    // carries GamePlay (added before anything else of play)
    GamePlay* gamePlay = nullptr;
    int tileLayer = 8;
};

WordSearchScreenParts BuildWordSearchScreen(engine::Scene& scene, const WordSearchScreenOptions& options);

// The colours of the found words' bands, opaque, drawn under the letters (which turn white on them): each
// has a contrast of more than 4.5 : 1 with the pale tile face and with white, and they stay apart under
// the common colour-vision deficiencies. While the finger draws, the line is half transparent.
std::vector<engine::Color> FoundWordLineColors();
// The face of a tile.
inline constexpr engine::Color kTileFace = engine::Color::FromHex(0xFFFDF7);
