#include "app/text_commands.h"

#include "app/command_set.h"
#include "editor/view/af_edit.h"
#include "ops/clip_in.h"
#include "shell/full_width.h"
#include "store/clipboard_text.h"

namespace zadariv {

TextCommands::TextCommands(CommandSet& commands, Window window, DateTimeFormats formats)
    : window_(std::move(window)), formats_(std::move(formats))
{
    commands.setHandler(QStringLiteral("paste"), [this](int) { paste(); });
    commands.setHandler(QStringLiteral("toHalfWidth"), [this](int) { toHalfWidth(); });
    commands.setHandler(QStringLiteral("dateStamp"), [this](int) { insertDateTime(); });
    commands.setHandler(QStringLiteral("clipIn"), [this](int) { clipIn(); });
}

void TextCommands::paste()
{
    // A disabled editor (its box open in another editor, or a copy for viewing) never
    // saves: text put into it would be lost without a word.
    if (!window_.editor.isEnabled() || window_.editor.refuseIfReadOnly())
        return;
    const cp932::Encoded text = clipboardToBoxText(window_.desktop.clipboardText());
    window_.editor.InsertText(text.bytes);
    tellUnmappable(text);
}

void TextCommands::toHalfWidth()
{
    TAFEdit& editor = window_.editor;
    // A disabled editor (its box open in another editor) cannot take the focus.
    if (editor.window()->focusWidget() != &editor || !editor.isEnabled() || editor.refuseIfReadOnly())
        return;
    // The selection's own bytes are converted: its display form (what goes to the
    // clipboard) pads the columns before it with blanks and ends in a line break, which
    // would move and split the line. Without a selection the clipboard's text is
    // converted in at the caret.
    const std::string selected = editor.model().SelectedBytes();
    if (!selected.empty()) {
        editor.CopyToClipboard(true);
        editor.InsertText(zadariv::toHalfWidth(selected));
        return;
    }
    const cp932::Encoded text = clipboardToBoxText(window_.desktop.clipboardText());
    editor.InsertText(zadariv::toHalfWidth(text.bytes));
    tellUnmappable(text);
}

void TextCommands::insertDateTime()
{
    window_.desktop.setClipboardText(formats_.dateTimeText(window_.now()));
    paste();
}

void TextCommands::clipIn()
{
    const OperationContext context = window_.context();
    if (const std::optional<cp932::Encoded> appended = ClipIn(context, formats_).run(window_.now()))
        tellUnmappable(*appended);
}

void TextCommands::tellUnmappable(const cp932::Encoded& text)
{
    if (!text.lossless())
        window_.notice(QStringLiteral("「%1」は保存できないため ? にしました").arg(text.unmappableText()));
}

} // namespace zadariv
