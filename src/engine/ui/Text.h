#pragma once
// A text label: rich-text markup (see RichText.h), size, colour, alignment, bold, strikethrough, and the
// font face: Letters (the reading font) or Emoji (the picture font).
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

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
    // Shrinks the size (down to resizeTextMinSize) so that the text fits its rectangle, measured in the
    // backend's fonts: first on the lines it has (unless it wraps anyway), then wrapped between words and,
    // for a word wider than the rectangle, between letters.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;

    // The runs at a scale of 1 (sizes in canvas units).
    std::vector<TextRun> Runs() const;
    // The text without markup.
    std::string PlainText() const;

    // How the text is drawn in a rectangle of that many pixels at a scale of pixels per unit: its sizes'
    // factor and whether it wraps (with best fit, the fit; otherwise 1 and wrap).
    TextFit FitIn(Vector2 rectPixels, float scale) const;

    void Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const override;

private:
    // The last fit, kept while the text, its style and its rectangle stay the same.
    struct FitMemo {
        std::string text;
        float fontSize = 0, minSize = 0, scale = 0;
        Vector2 rect;
        bool bold = false, richText = false, wrap = false;
        FontFace font = FontFace::Letters;
        const TextMeasurer* measurer = nullptr;
        TextFit fit;
    };
    mutable FitMemo memo_;
};

}  // namespace engine
