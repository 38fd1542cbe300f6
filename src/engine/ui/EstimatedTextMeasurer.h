#pragma once
// Text metrics without fonts, for a backend that has none: widths from the shapes of the letters (capitals
// and wide letters wider, narrow letters narrower), close enough to lay out and fit labels.
#include "engine/backend/TextMeasurer.h"

namespace engine {

class EstimatedTextMeasurer : public TextMeasurer {
public:
    bool Metrics(FontFace face, bool bold, int px, FontMetrics& out) override;
    float Width(FontFace face, bool bold, int px, std::string_view word) override;
};

}  // namespace engine
