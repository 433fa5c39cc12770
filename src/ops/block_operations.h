#pragma once
// Cut, copy and paste of a block: the run of boxes from the current box down its
// column without a gap, through the numbered transfer files (numbered by position, so
// a block pastes at any row of any column).

#include "ops/operation_context.h"

namespace zadariv {

class BlockOperations {
public:
    explicit BlockOperations(const OperationContext& context) : context_(context), files_(context.desktop) {}

    void copy();
    void cut();
    void paste();

private:
    BoxAddress current() const { return context_.selection.currentCell(); }

    const OperationContext& context_;
    FilePrimitives files_;
};

} // namespace zadariv
