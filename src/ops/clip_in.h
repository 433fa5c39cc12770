#pragma once
// Clip-in: the clipboard's text and a stamp line appended to the current box, which is
// then shown again. Edits pending in the editor are saved before the append; saving
// them after it would write the editor's older text over what was appended.

#include "ops/operation_context.h"
#include "shell/text_stamps.h"
#include "store/cp932_codec.h"

#include <QDateTime>

namespace zadariv {

class ClipIn {
public:
    ClipIn(const OperationContext& context, DateTimeFormats& formats) : context_(context), formats_(formats) {}

    // What was appended, with the characters that became "?" for the caller to tell;
    // nothing when no text was appended.
    std::optional<cp932::Encoded> run(const QDateTime& now);

private:
    const OperationContext& context_;
    DateTimeFormats& formats_;
};

} // namespace zadariv
