#pragma once
// Rich-text markup as the game uses it: <b>..</b>, <size=N%>..</size> (N percent of the enclosing size) or
// <size=N>..</size> (N pixels at scale 1), <s>..</s> (strikethrough), <color=#RRGGBB[AA]>..</color>, and
// <br> (a line break). Tags nest. A tag that is not one of these, or a closing tag with nothing open to
// close, is kept as literal text. A newline character breaks the line too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/DrawList.h"

namespace engine {

// Styled runs: adjacent text of the same style is merged; each line break is a run of "\n".
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);
// The text without its markup (line breaks as "\n").
std::string StripRichText(std::string_view text);

}  // namespace engine
