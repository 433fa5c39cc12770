#pragma once
// Operations on the whole current column: cut, copy and paste through the numbered
// transfer files (numbered by row), inserting an empty column and deleting one, with
// the columns to the right shifting together with their header texts.

#include "ops/operation_context.h"

namespace zadariv {

class ColumnOperations {
public:
    explicit ColumnOperations(const OperationContext& context) : context_(context), files_(context.desktop) {}

    void copy();
    void cut();
    void paste();
    void insert();
    void remove();

private:
    int column() const { return context_.selection.currentCell().column; }
    // The column's first protected box, if any.
    std::optional<std::filesystem::path> protectedBox(int column) const;
    void moveHeader(int from, int to) const;

    const OperationContext& context_;
    FilePrimitives files_;
};

} // namespace zadariv
