#include "puzzle/WordSearchScreen.h"

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "puzzle/GamePlay.h"
#include "puzzle/ShowHint.h"
#include "puzzle/BoardCameraFit.h"
#include "puzzle/BoardTiles.h"
#include "puzzle/HolderCard.h"
#include "appflow/LocalizedLabel.h"
#include "puzzle/PictureCardGrid.h"
#include "appflow/PuzzleServices.h"
#include "appflow/RoadKit.h"

using namespace engine;

namespace {

constexpr float kBoardSide = 1040;
constexpr float kBoardBottom = 640;  // design units from the bottom of the screen
constexpr float kHeaderHeight = 210;
// The board's band: from the top of the word list to the bottom of the header.
constexpr float kBandBottom = kBoardBottom - 30, kBandTop = 1920 - kHeaderHeight;
constexpr int kTileLayer = 8;
const Color kInk = Color::FromHex(0x263238);
const Color kCard = Color::FromHex(0xFFFFFF, 0.92f);
constexpr float kWordInset = 22;   // from each end of a word card to its word
constexpr float kLetterSize = 84;  // of a tile of 100
constexpr float kSmallPicture = 116;
// The centres of the little ones' picture pop-up (760 high) and of "Well done!" (280 high) above it.
constexpr float kPopupY = 80, kWellDoneY = kPopupY + 380 + 20 + 140;  // the side of a word's picture on the little ones' list

Color lighter(Color c, float towardsWhite) {
    return Color::Lerp(c, Color::White(), towardsWhite);
}

RectTransform* rectOf(GameObject* g) {
    return g->GetComponent<RectTransform>();
}

// The screen's labels: one line each, in the ink unless told.
TextStyle line(float size, Color color = kInk) {
    return {.fontSize = size, .color = color, .wrap = false};
}

// A round button of a picture on a light disc.
GameObject* iconButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                       const std::string& icon) {
    GameObject* g = UiBuilder::Create(name, parent, anchor, position, {150, 150});
    UiBuilder::AddImage(g, "", Color::FromHex(0xFFFFFF, 0.9f), 75, true);
    g->AddComponent<Button>();
    GameObject* picture = UiBuilder::Create(name + "Icon", g, {0.5f, 0.5f}, {0, 0}, {110, 110});
    UiBuilder::AddImage(picture, icon);
    return g;
}

// A tap on a card says its word and bounces it (HolderCard::Say).
void sayOnTap(HolderCard* card, AudioSource* voice) {
    card->voice = voice;
    auto* bounce = card->gameObject->AddComponent<Animator>();
    bounce->AddTween("tapped", TweenKind::Pop, 0.3f, 0.12f);
    auto* button = card->gameObject->AddComponent<Button>();
    button->clickTrigger.clear();  // a card that shows no word does not bounce
    button->onClick.AddListener([card] { card->Say(); });
}

// The tile every board cell is copied from: a 100 x 100 rectangle with its pointer target and its
// background image (the hint marker, transparent until a hint), and as its first child the capital
// letter, at a size of 84 % of the tile: capitals 60 % of its height, and the widest (W) and the tail of
// Q still clear of the face's edge. The tiles' light faces are drawn by the board under them (BoardTiles).
GameObject* makeTileTemplate(GameObject* parent) {
    GameObject* tile = UiBuilder::Create("block", parent);
    tile->tag = "block";
    tile->layer = kTileLayer;
    rectOf(tile)->sizeDelta = {100, 100};
    auto* target = tile->AddComponent<BoxCollider2D>();
    target->size = {100, 100};
    auto* marker = UiBuilder::AddImage(tile, "", Color::Clear());
    marker->preserveAspect = true;

    GameObject* letter = UiBuilder::CreateStretched("Letter", tile);
    UiBuilder::AddText(letter, "A", line(kLetterSize))->bold = true;

    tile->SetActive(false);
    return tile;
}

}  // namespace

std::vector<Color> FoundWordLineColors() {
    return {
        Color::FromHex(0x0072B2),  // blue
        Color::FromHex(0xC05000),  // vermillion
        Color::FromHex(0x007F61),  // bluish green
        Color::FromHex(0x6633DD),  // violet
        Color::FromHex(0xAA0033),  // crimson
        Color::FromHex(0x006677),  // teal
        Color::FromHex(0x4466EE),  // periwinkle
    };
}

WordSearchScreenParts BuildWordSearchScreen(Scene& scene, const WordSearchScreenOptions& o) {
    EnsurePuzzleServices(o.familyColor);
    const auto family = SceneBuilder::DefaultColors();
    const Color mode = family[static_cast<size_t>(o.familyColor) % family.size()];

    // ---- camera and board (world space: one unit is one design unit, origin at the screen's centre)
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographicSize = 960;
    cam->backgroundColor = lighter(mode, 0.82f);
    // The header and the word list follow the safe area; the board keeps to the band between them.
    cameraObject->AddComponent<BoardCameraFit>()->boardBand = {kBandBottom, kBandTop};

    GameObject* board = UiBuilder::Create("BoardCanvas", nullptr);
    auto* boardCanvas = board->AddComponent<Canvas>();
    boardCanvas->renderMode = RenderMode::WorldSpace;
    boardCanvas->receivesRaycasts = false;
    rectOf(board)->sizeDelta = {1080, 1920};

    GameObject* panel = UiBuilder::Create("BoardPanel", board);
    rectOf(panel)->pivot = {0.5f, 0};
    rectOf(panel)->sizeDelta = {kBoardSide + 24, kBoardSide + 24};
    rectOf(panel)->anchoredPosition = {0, kBoardBottom - 12 - 960};
    UiBuilder::AddImage(panel, "", lighter(mode, 0.45f), 36);

    GameObject* container = UiBuilder::Create("BlocksContainer", board);
    rectOf(container)->pivot = {0.5f, 0};
    rectOf(container)->sizeDelta = {kBoardSide, kBoardSide};
    rectOf(container)->anchoredPosition = {0, kBoardBottom - 960};
    GameObject* faces = UiBuilder::CreateStretched("TileFaces", container);
    auto* faceGrid = faces->AddComponent<BoardTiles>();
    faceGrid->color = kTileFace;
    faceGrid->raycastTarget = false;

    // The lines are drawn on the tiles' faces, under the letters (the tiles come after them).
    GameObject* lines = UiBuilder::CreateStretched("Lines", container);
    GameObject* lineTemplate = GameObject::Create("LineDrawer", lines);
    auto* lineRenderer = lineTemplate->AddComponent<LineRenderer>();
    lineRenderer->useWorldSpace = true;
    lineRenderer->positionCount = 2;
    lineTemplate->SetActive(false);

    GameObject* trail = UiBuilder::Create("Trail", board);
    rectOf(trail)->sizeDelta = {110, 110};
    UiBuilder::AddImage(trail, "", Color::FromHex(0x0072B2, 0.3f), 55);

    GameObject* templates = UiBuilder::Create("Templates", board);
    templates->SetActive(false);
    GameObject* tileTemplate = makeTileTemplate(templates);

    // ---- header, word list (screen space): the header and its buttons hang from the top of the safe
    // area, the word list stands on its bottom.
    GameObject* hud = UiBuilder::Create("HUD", nullptr);
    hud->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    GameObject* top = road::MakeSafePanel(hud, "TopPanel");

    GameObject* header = UiBuilder::Create("Header", top, {0.5f, 1}, {0, 0}, {1080, kHeaderHeight});
    UiBuilder::AddImage(header, "", mode);

    GameObject* back = iconButton("BackButton", top, {0, 1}, {30, -30}, "Icons/back");
    back->GetComponent<Button>()->onClick.AddListener([] {
        if (GameManager* gm = GameManager::Existing()) gm->OnBack();
    });

    GameObject* mascot = UiBuilder::Create("Mascot", top, {0.5f, 1}, {-60, -20}, {170, 170});
    UiBuilder::AddImage(mascot, "Icons/mascot");
    auto* mascotAnim = mascot->AddComponent<Animator>();
    mascotAnim->AddTween("wrong", TweenKind::Shake, 0.5f, 18);
    mascotAnim->AddTween("thumbsUp", TweenKind::Hop, 0.55f, 45);
    mascotAnim->AddTween("dance", TweenKind::Dance, 2.2f, 14);

    GameObject* newPuzzle = iconButton("NewPuzzleButton", top, {1, 1}, {-210, -30}, "Icons/shuffle");

    // The glow of a lit bulb, behind the button.
    GameObject* glow = UiBuilder::Create("HintGlow", top, {1, 1}, {-15, -15}, {180, 180});
    UiBuilder::AddImage(glow, "", Color::FromHex(0xFFE066, 0.85f), 90);
    glow->SetActive(false);
    GameObject* hintButton = UiBuilder::Create("HintButton", top, {1, 1}, {-30, -30}, {150, 150});
    auto* hintImage = UiBuilder::AddImage(hintButton, "Icons/hint", Color::White(), 0, true);
    auto* hint = hintButton->AddComponent<ShowHint>();
    hint->hint_on = "Icons/hint";
    hint->hint_off = "Icons/hintlit";
    hint->glow = glow;
    hint->hint_Ad = "Icons/gift";
    hint->BtnImage = hintImage;
    GameObject* badge = UiBuilder::Create("HintBadge", hintButton, {0.5f, 0}, {0, -14}, {120, 56});
    UiBuilder::AddImage(badge, "", Color::White(), 28);
    hint->countBadge = badge;
    GameObject* hintLabel = UiBuilder::CreateStretched("HintText", badge);
    hint->hintText = UiBuilder::AddText(hintLabel, "", line(42));
    hint->hintText->bold = true;
    hintButton->AddComponent<Button>()->onClick.AddListener([hint] { hint->hintButtonClicked(); });

    // ---- the controller of the screen (the board before its generator)
    GameObject* controller = GameObject::Create("GamePlay");
    auto* gp = controller->AddComponent<GamePlay>();
    gp->_gameCategory = o.category;
    gp->IsKidsScene = o.kids;
    gp->imageClue = o.imageClue;
    gp->Generator = o.generator;
    gp->blockPref = tileTemplate;
    gp->hintSprite = "Icons/star";
    gp->CharacterAnim = mascotAnim;
    newPuzzle->GetComponent<Button>()->onClick.AddListener([gp] { gp->NewPuzzle(); });

    GameObject* bottom = road::MakeSafePanel(hud, "BottomPanel");
    GameObject* list = UiBuilder::Create("WordList", bottom, {0.5f, 0}, {0, 40}, {1040, kBandBottom - 40});
    // One voice for the list: a word said stops the one before.
    auto* voice = list->AddComponent<AudioSource>();
    if (o.imageClue) {
        // The picture cards, as large as the puzzle's number of words allows, above the banner's strip
        // (PictureCardGrid lays them out once the words are known; until then two rows of five).
        list->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, road::kBannerSpace},
                                                   {1040, kBandBottom - road::kBannerSpace});
        auto* grid = list->AddComponent<PictureCardGrid>();
        const int columns = 5;
        for (int i = 0; i < o.pictureHolders; ++i) {
            const int r = i / columns, c = i % columns;
            GameObject* card = UiBuilder::Create("PictureCard" + std::to_string(i + 1), list, {0, 1},
                                                 {10.f + c * 206, -20.f - r * 236}, {190, 210});
            auto* cardImage = UiBuilder::AddImage(card, "", kCard, 28, true);
            GameObject* holder = UiBuilder::Create("PictureHolder" + std::to_string(i + 1), card,
                                                   {0.5f, 0.5f}, {0, 0}, {170, 170});
            auto* picture = UiBuilder::AddImage(holder, "");
            picture->preserveAspect = true;
            GameObject* found = UiBuilder::Create("Found", holder, {1, 0}, {10, -10}, {80, 80});
            UiBuilder::AddImage(found, "Icons/check");
            found->SetActive(false);
            GameObject* caption = UiBuilder::CreateStretched("Caption", holder);
            auto* captionText = UiBuilder::AddText(caption, "", line(44));
            captionText->resizeTextForBestFit = true;
            captionText->resizeTextMinSize = 24;
            gp->ImagesHolderList.emplace_back(picture);
            auto* show = card->AddComponent<HolderCard>();
            show->card = cardImage;
            show->picture = picture;
            show->caption = captionText;
            sayOnTap(show, voice);
            grid->cards.emplace_back(show);
        }
    } else {
        // Three columns of word cards.
        const int columns = 3;
        for (int i = 0; i < o.wordHolders; ++i) {
            const int r = i / columns, c = i % columns;
            GameObject* card = UiBuilder::Create("WordCard" + std::to_string(i + 1), list, {0, 1},
                                                 {0.f + c * 350, -10.f - r * 170}, {340, 150});
            auto* cardImage = UiBuilder::AddImage(card, "", kCard, 30, true);
            // The word is inset from the card's rounded ends, so that a long word never touches them; on
            // the little ones' list its small picture stands at the card's left end, the word right of it.
            GameObject* holder = UiBuilder::CreateStretched("WordHolder" + std::to_string(i + 1), card);
            rectOf(holder)->sizeDelta = {-2 * kWordInset - (o.kids ? kSmallPicture : 0), -16};
            rectOf(holder)->anchoredPosition = {o.kids ? kSmallPicture / 2 : 0, 0};
            Image* small = nullptr;
            if (o.kids) {
                GameObject* pictureBox = UiBuilder::Create("WordPicture" + std::to_string(i + 1), card, {0, 0.5f},
                                                           {kWordInset - 6, 0}, {kSmallPicture, kSmallPicture});
                rectOf(pictureBox)->pivot = {0, 0.5f};
                small = UiBuilder::AddImage(pictureBox, "");
                small->preserveAspect = true;
                small->SetEnabled(false);
            }
            auto* label = UiBuilder::AddText(holder, "", line(62, Color::Black()));
            label->bold = true;
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = 32;
            gp->wordsHolderList.emplace_back(label);
            auto* show = card->AddComponent<HolderCard>();
            show->card = cardImage;
            show->word = label;
            show->smallPicture = small;
            sayOnTap(show, voice);
        }
    }

    // ---- the picture popup of small children's screens
    if (o.kids) {
        GameObject* popup = UiBuilder::Create("PopupCanvas", nullptr);
        auto* popupCanvas = popup->AddComponent<Canvas>();
        popupCanvas->sortingOrder = 10;
        GameObject* dim = UiBuilder::CreateStretched("PopupDim", popup);
        UiBuilder::AddImage(dim, "", Color::FromHex(0x000000, 0.35f), 0, true);
        GameObject* card = UiBuilder::Create("PopupCard", popup, {0.5f, 0.5f}, {0, kPopupY}, {760, 760});
        UiBuilder::AddImage(card, "", Color::White(), 60);
        auto* pop = card->AddComponent<Animator>();
        pop->AddTween("show", TweenKind::Pop, 0.22f, 0.12f);
        GameObject* picture = UiBuilder::Create("DisplayImage", card, {0.5f, 0.5f}, {0, 60}, {520, 520});
        UiBuilder::AddImage(picture, "");
        // The word under its picture, as the list writes it.
        GameObject* word = UiBuilder::Create("DisplayWord", card, {0.5f, 0}, {0, 90}, {700, 130});
        gp->displayWord = UiBuilder::AddText(word, "", {.fontSize = 110, .color = kInk, .bold = true, .bestFitMinSize = 60});
        gp->PopupCanvas = popup;
        gp->displayImage = picture;
    }

    // ---- celebration
    GameObject* celebration = UiBuilder::Create("Particles", nullptr);
    celebration->AddComponent<Canvas>()->sortingOrder = 20;
    GameObject* stars = UiBuilder::Create("Stars", celebration, {0.5f, 0.5f}, {0, 200}, {10, 10});
    auto* starBurst = stars->AddComponent<ParticleBurst>();
    starBurst->picture = "Icons/star";
    starBurst->count = 30;
    starBurst->size = 90;
    starBurst->lifetime = 2.2f;
    starBurst->speed = 1100;
    GameObject* confetti = UiBuilder::Create("Confetti", celebration, {0.5f, 0.5f}, {0, 200}, {10, 10});
    auto* confettiBurst = confetti->AddComponent<ParticleBurst>();
    confettiBurst->count = 60;
    confettiBurst->size = 30;
    confettiBurst->lifetime = 2.4f;
    confettiBurst->speed = 1300;
    gp->particles = celebration;

    // "Well done!", big, on a card ringed in the mode's colour, over the confetti: high on the board, above
    // the little ones' picture pop-up and clear of the word list, so the found word's picture shows too.
    GameObject* wellDone = UiBuilder::Create("WellDone", celebration, {0.5f, 0.5f}, {0, kWellDoneY}, {920, 280});
    UiBuilder::AddImage(wellDone, "", mode, 90);
    GameObject* wellDoneCard = UiBuilder::Create("WellDoneCard", wellDone, {0.5f, 0.5f}, {0, 0}, {884, 244});
    UiBuilder::AddImage(wellDoneCard, "", Color::White(), 74);
    GameObject* wellDoneText = UiBuilder::Create("WellDoneText", wellDone, {0.5f, 0.5f}, {0, 0}, {820, 210});
    UiBuilder::AddText(wellDoneText, "Well done!",
                       {.fontSize = 150, .color = kInk, .bold = true, .bestFitMinSize = 80});
    LocalizedLabel::Add(wellDoneText, "well_done", "Well done!");
    auto* wellDonePop = wellDone->AddComponent<Animator>();
    wellDonePop->AddTween("show", TweenKind::Pop, 0.25f, 0.18f);
    wellDone->SetActive(false);
    gp->wellDone = wellDone;

    WordSearchScreenParts parts;
    parts.board = board;
    parts.lines = lines;
    parts.lineTemplate = lineTemplate;
    parts.trail = trail;
    parts.templates = templates;
    parts.tileTemplate = tileTemplate;
    parts.controller = controller;
    parts.gamePlay = gp;
    parts.tileLayer = kTileLayer;
    (void)scene;
    return parts;
}
