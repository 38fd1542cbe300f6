#pragma once
// A text label: rich-text markup (see RichText.h), size, colour, alignment, bold, strikethrough, and the
// font face: Letters (the reading font) or Emoji (the picture font).
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    ENGINE_CLONEABLE(Text)

    Text() { color = Color::FromHex(0x323232); }

    std::string text;
    float fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontFace font = FontFace::Letters;
    bool richText = true;
    bool bold = false;
    bool strikethrough = false;
    bool wrap = true;
    // Shrinks the size (down to resizeTextMinSize) so that the text fits its rectangle, estimated.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;

    // The runs at a scale of 1 (sizes in canvas units).
    std::vector<TextRun> Runs() const;
    // The text without markup.
    std::string PlainText() const;

    void Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const override;
};

}  // namespace engine
