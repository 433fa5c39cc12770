/*
 * Puts, replaces or strips the "!" colour mark at the start of the editor's first line, taking the
 * mark's second character as one whole CP932 character. Both editor entry points go through
 * editFirstLine. It sets aside a trailing carriage return, applies the pure string edit, and
 * writes the line back only if the text changed.
 */
#include "app/colour_mark_edit.h"

#include "store/cp932.h"

namespace zadariv {

namespace {

// The "!" and the whole character after it.
std::size_t markLength(std::string_view line)
{
    // For "!R" this gives 1 + 1 = 2; a double-byte second character gives 3.
    return 1 + cp932::characterLength(line, 1);
}

bool editorIsEmpty(const EditorModel& editor)
{
    return editor.LineCount() == 1 && editor.GetLine(0).empty();
}

// Line 0 is edited without its line end, which stays where it is.
bool editFirstLine(EditorModel& editor, std::string (*edit)(std::string_view, std::string_view),
                   std::string_view mark)
{
    if (editorIsEmpty(editor))
        return false;
    std::string_view line = editor.GetLine(0);
    const bool hard = line.ends_with('\r');
    if (hard)
        line.remove_suffix(1);
    std::string edited = edit(line, mark);
    // An unchanged result, such as removing from a line that has no "!", returns false without
    // touching the editor.
    if (edited == line)
        return false;
    if (hard)
        edited += '\r';
    return editor.ReplaceLine(0, std::move(edited));
}

} // namespace

std::string withColourMark(std::string_view line, std::string_view mark)
{
    if (line.starts_with('!'))
        return std::string(mark) + std::string(line.substr(markLength(line)));
    return std::string(mark) + std::string(line);
}

std::string withoutColourMark(std::string_view line)
{
    if (line.starts_with('!'))
        return std::string(line.substr(markLength(line)));
    return std::string(line);
}

bool putColourMark(EditorModel& editor, std::string_view mark)
{
    return editFirstLine(editor, withColourMark, mark);
}

bool removeColourMark(EditorModel& editor)
{
    return editFirstLine(editor, [](std::string_view line, std::string_view) { return withoutColourMark(line); }, {});
}

} // namespace zadariv
