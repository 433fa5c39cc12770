#pragma once
// A file dropped on the main window. A box of the open document box is selected. Any
// other text file comes in as box text: on the grid it becomes the current box, or is
// added to it with a stamp line, as the user chooses; on the editor it is inserted at
// the caret. A file that is not text puts its file:// address at the caret instead.

#include "ops/operation_context.h"
#include "shell/text_stamps.h"

#include <filesystem>
#include <string>

namespace zadariv {

enum class DropPlace { Grid, Editor };

// What the drop needs of the window beyond the operations' own session.
class DropHost {
public:
    virtual ~DropHost() = default;
    virtual void raiseWindow() = 0;
    // An ordinary selection of the box's cell, as a click on it.
    virtual void selectBox(BoxAddress address) = 0;
    virtual void focusEditor() = 0;
    // Inserts box text at the caret as one undo step; false when the editor takes no
    // edits (the user has been told).
    virtual bool insertAtCaret(const std::string& text) = 0;
};

class DropImport {
public:
    DropImport(const OperationContext& context, DropHost& host, DateTimeFormats& formats)
        : context_(context), host_(host), formats_(formats)
    {
    }

    void drop(const std::filesystem::path& file, DropPlace place);

private:
    // True when the file lies in the document box folder and the drop ends there.
    bool fromDocumentBox(const std::filesystem::path& file);
    void dropOnGrid(const std::filesystem::path& file);
    void dropOnEditor(const std::filesystem::path& file);
    void tell(const QString& notice);

    const OperationContext& context_;
    DropHost& host_;
    DateTimeFormats& formats_;
};

} // namespace zadariv
