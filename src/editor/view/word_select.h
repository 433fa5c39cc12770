#pragma once
// What a double click selects: a coloured run, one double-byte character, or a word of
// ASCII letters and digits (continued from the line above when wrapping cut it).

#include "editor/model/position.h"

#include <optional>

namespace zadariv {

class EditorModel;

struct StreamRange {
    Position start;
    Position end;
    bool operator==(const StreamRange&) const = default;
};

// Nothing when the position is not on a character of an existing line. May create the
// line's colour list (all entries inactive), as looking at it does.
std::optional<StreamRange> doubleClickRange(EditorModel& model, Position at);

} // namespace zadariv
