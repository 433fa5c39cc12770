#pragma once
// The current column as one text file and text files into the current column. The
// export file starts with the column's name; then each box follows with an empty line
// after it. Imported files land one per row from the current cell down, converted to
// box text, and never over a box that is already there.

#include "ops/import_notice.h"
#include "ops/operation_context.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace zadariv {

class ColumnExport {
public:
    explicit ColumnExport(const OperationContext& context) : context_(context) {}

    // Asks where to, writes the file and puts its path on the clipboard.
    void run();
    // False when the file could not be written; the user has been told.
    bool writeTo(const std::filesystem::path& file);

private:
    const OperationContext& context_;
};

class ColumnImport {
public:
    explicit ColumnImport(const OperationContext& context) : context_(context) {}

    // Asks for the files and imports them.
    void run();
    // The last of files goes to the current row, the one before it to the row below,
    // and so on, as the dialog lists them. Stops at a box that exists, at a file that
    // is not text and below row 999, keeping what came in before.
    void importFiles(const std::vector<std::filesystem::path>& files);

private:
    struct Stop {
        QString text;
        MessageKind kind = MessageKind::Information;
    };
    // Imports source into the box at target; why the import stops there, if it does.
    std::optional<Stop> importInto(BoxAddress target, const std::filesystem::path& source, UnmappableTally& tally);

    const OperationContext& context_;
};

} // namespace zadariv
