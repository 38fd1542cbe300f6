#pragma once
// The playroom of "StickerRoom": the room's touch area (its InteractiveSystem is on the same object) with
// the child's stickers lying in it (RoomSticker). Once the screen is uncovered it plays the opening pan,
// from where the camera starts (the far end of the room) back to the room's start, so that the child sees
// how far the room goes. It keeps the stickers drawn in the order of their depth (the floor makes one lower
// on the screen nearer; of two at one depth the one put down last is nearer), so that the one drawn on top
// is the first to take a finger; the one held lies over all, and the controls that ride with the view
// (the play and tidy-up buttons on the camera's object) above them all. It reports every sticker put down
// in a new place.
//
// The sticker room holds two such rooms, the playroom and the garden, of which one is open at a time (the
// scene audio manager keeps its system active). The open room carries the palette strip (on its rig, which
// follows the view and is drawn over the resting stickers and under the held ones), and plays its own
// music loop in place of the game's.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class IEGroundSurface;
class InteractiveSystem;
class StickerDoor;
class StickerPalette;
class IOScrollingObject;
class RoomSticker;

class StickerPlayroom : public engine::Component {
public:
    // The open room of the open screen (the first one when none is open); nullptr when there is none.
    static StickerPlayroom* Current();
    // Every room of the open screen, in the order they were made.
    static std::vector<StickerPlayroom*> All();
    // The room of that name, or nullptr.
    static StickerPlayroom* Named(const std::string& roomName);

    // The room's name in the kept arrangement ("playroom", "garden").
    std::string roomName = "playroom";
    // The strip of stickers not yet placed, shared by the rooms, and the object that carries it with the
    // view of the open room.
    engine::Ref<StickerPalette> palette;
    engine::Ref<engine::GameObject> paletteRig;
    // The way to the other room, and where what comes from there arrives.
    engine::Ref<StickerDoor> door;
    engine::Ref<engine::GameObject> spawnPoint;
    // The play and tidy-up buttons among the controls. Both keep clear of the screen's unsafe borders
    // (the play button above the bottom inset, in the middle of the safe width; the tidy-up button below
    // the header, which hangs from the top inset, and inside the right one), and the play button is put
    // away while the palette strip, which takes its place in the floor's band, is out.
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> tidyButton;
    // The room's own music loop, played while it is open (muted when the game's music is off).
    std::shared_ptr<engine::AudioClip> music;

    // The object of the controls that ride with the view, kept drawn above the stickers.
    engine::Ref<engine::GameObject> controls;
    // Where a sticker may lie, in world units: its edges inside these bounds (the room's walls, the top
    // of the banner's place and the header's lower edge), as built for a screen without unsafe borders;
    // Clamp takes the top and bottom insets off them.
    engine::Rect bounds;
    // The shelves a sticker settles on.
    std::vector<engine::Ref<IEGroundSurface>> shelves;
    // Whether the screen opens with the pan, and the camera's x it starts from.
    bool openingPan = true;
    float openingFrom = 0;
    // The controls' sizes and places, in design units: the play button's centre above the bottom of the
    // view, the tidy-up button's centre from the view's right edge and below the header's lower edge.
    float playSide = 230, playLift = 235;
    float tidySide = 170, tidyFromRight = 140, tidyUnderHeader = 110;
    // Lays the room out for a screen of that size (pixels): the view's scale and size, the pages it shows,
    // the controls and the strip (StickerRoomLayout::ViewFor). At build time (before the system wakes),
    // and again when the screen's shape changes, keeping the stickers where they are, a held one in its
    // finger, and the page at the view's left in view.
    void FitToScreen(engine::Vector2Int screen);
    // The view it was last laid out for.
    engine::Vector2 ViewSize() const { return viewSize_; }
    float ViewScale() const { return viewScale_; }
    // Lays the strip out for this room's view.
    void FitStrip();

    // Called with a sticker's word when it has been put down in a new place.
    engine::Signal<const std::string&> onStickerMoved;

    // The stickers, in the order they were earned.
    std::vector<RoomSticker*> Stickers() const;
    void AddSticker(RoomSticker* sticker);
    void RemoveSticker(RoomSticker* sticker);
    bool Holds(const RoomSticker* sticker) const;
    InteractiveSystem* System() const;
    IOScrollingObject* Scroller() const;
    // True once the opening pan has run to its end (or was cut short by a finger), or when there is none.
    bool OpeningPanDone() const;

    // A sticker's centre held inside the bounds, for a sticker of that half size; z unchanged.
    engine::Vector3 Clamp(engine::Vector3 centre, engine::Vector2 halfSize) const;
    // A sticker has been picked up: it goes on top of the others (under the controls), and a room still
    // flinging stops under the finger.
    void PickedUp(RoomSticker* sticker);
    // The small depth step added to a sticker being put down: nearer the camera than any put down before
    // it at the same depth, so that of two such the finger takes the one drawn on top.
    float NextRestZ();
    // A sticker about to be put down at that depth step: on a shelf too it stands in front of those put
    // there before it.
    void StandNext(float restZ);
    // A sticker has been put down somewhere new.
    void Moved(RoomSticker* sticker);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The stickers drawn in the order of their depth: one nearer the camera (lower on the floor) over
    // one behind it, the held ones over all.
    void KeepDrawnByDepth();
    // Takes the palette's rig when this room is open and the rig is elsewhere.
    void TakePaletteRig();
    void PlayMusic(bool play);
    // Places the play and tidy-up buttons for the safe area and the strip's rise.
    void PlaceControls();

    std::vector<engine::Ref<RoomSticker>> stickers_;
    bool panStarted_ = false;
    int puttings_ = 0;
    engine::Ref<engine::AudioSource> musicPlayer_;
    // Where the scene put the play and tidy-up buttons, read when they are first placed.
    engine::Vector2 playButtonAt_, tidyButtonAt_;
    bool playButtonPlaced_ = false, tidyButtonPlaced_ = false;
    bool musicWanted_ = false;
    engine::Vector2 viewSize_{1080, 1920};
    float viewScale_ = 1;
    float viewCentreY_ = 0;
    float band_ = 260;
    // Where the last fit to a new shape left the camera, for the page in the middle of the view then.
    float fittedX_ = -1e9f;
    int fittedPage_ = 0;
};
