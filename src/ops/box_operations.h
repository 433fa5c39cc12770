#pragma once
// Single-box operations on the current box: cut, copy and paste through the transfer
// file `clip.tmp`, delete and insert (which shift the boxes below), protect and
// unprotect, and which of their menu items are offered.

#include "ops/operation_context.h"

namespace zadariv {

// Which items of the box menu and the grid's pop-up menu are enabled.
struct BoxMenuState {
    bool cut = true;
    bool copy = true;
    bool paste = true;
    bool remove = true;
    bool insert = true;
    bool colour = true;
    bool protect = true;
    bool unprotect = true;
    bool externalEditor = true;
    bool fileManager = true;
    bool clipIn = true;

    bool operator==(const BoxMenuState&) const = default;
};

BoxMenuState boxMenuState(bool referenceMode, bool boxExists, bool boxProtected, bool clipboardHasText);

class BoxOperations {
public:
    explicit BoxOperations(const OperationContext& context) : context_(context), files_(context.desktop) {}

    void copy();
    void cut();
    void paste();
    // Removes the current box (keeping a copy in the transfer file) and moves every box
    // below it up one row.
    void remove();
    // Moves the current box and every box below it down one row.
    void insert();
    void protect();
    void unprotect();

    BoxMenuState menuState(bool clipboardHasText) const;

private:
    BoxAddress current() const { return context_.selection.currentCell(); }

    const OperationContext& context_;
    FilePrimitives files_;
};

} // namespace zadariv
