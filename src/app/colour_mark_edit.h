#pragma once
// Putting a colour mark (!R, !3 ...) on the first line of the box in the editor, and
// taking it off, as the settings dialog's swatches do. Works on the editor model alone.

#include "editor/model/editor_model.h"

#include <string>
#include <string_view>

namespace zadariv {

// The first line with mark in front: an empty line becomes the mark, a line beginning
// with "!" has that "!" and the character after it replaced (whole, also a double-byte
// one), any other line gets the mark put before it.
std::string withColourMark(std::string_view line, std::string_view mark);
// The first line without its "!" and the character after it; other lines stay.
std::string withoutColourMark(std::string_view line);

// Both edit line 0 of the editor as one undo step. Nothing happens when the editor
// holds no text (an empty box has nothing to colour). True when the line was changed.
bool putColourMark(EditorModel& editor, std::string_view mark);
bool removeColourMark(EditorModel& editor);

} // namespace zadariv
