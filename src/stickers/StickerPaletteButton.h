#pragma once
// The show/hide button of the sticker room's palette strip: it rides on the strip but keeps its place on
// the screen (the shown strip's middle, at the view's lower left); a tap plays the selection sound, makes
// its artwork hop and slides the strip in or out under it.
#include "engine/Object.h"
#include "interaction/entities/ButtonTap.h"

class IEPalette;

class StickerPaletteButton : public ButtonTap {
public:
    ENGINE_CLONEABLE(StickerPaletteButton)

    engine::Ref<IEPalette> palette;

    StickerPaletteButton() = default;
    StickerPaletteButton(const StickerPaletteButton& other) : ButtonTap(other) {}

    bool OnTap() override;
};
