#pragma once
// The editor's text commands of the edit menus: paste, full-width to half-width, the
// date and time, and clip-in. They share the program's date and time formats, which a
// clip-in's stamp changes for the rest of the run.

#include "ops/operation_context.h"
#include "shell/text_stamps.h"
#include "store/cp932_codec.h"

#include <QDateTime>

#include <functional>

namespace zadariv {

class CommandSet;
class TAFEdit;

class TextCommands {
public:
    struct Window {
        TAFEdit& editor;
        DesktopServices& desktop;
        // The operations' view of the document box and the window's session.
        std::function<OperationContext()> context;
        // A short notice in the status bar.
        std::function<void(const QString&)> notice;
        // The time now; tests fix it.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    TextCommands(CommandSet& commands, Window window, DateTimeFormats formats = DateTimeFormats());

    // The clipboard's text into the editor, replacing the selection.
    void paste();
    // Only with the editor focused: the selection (or, without one, the clipboard's
    // text) with its full-width letters, digits and signs made half-width. The clipboard
    // keeps the text as it was.
    void toHalfWidth();
    // The date and time go onto the clipboard and are pasted.
    void insertDateTime();
    void clipIn();

    // The run's formats, for every other writer of stamps (the stamped append of a
    // dropped file), so that all stamps switch the time format alike.
    DateTimeFormats& formats() { return formats_; }

private:
    void tellUnmappable(const cp932::Encoded& text);

    Window window_;
    DateTimeFormats formats_;
};

} // namespace zadariv
