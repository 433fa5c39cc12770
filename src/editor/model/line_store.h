#pragma once
// The display lines with their attribute records and optional colour lists. Plain
// storage: events, undo and layout are the editor model's business.

#include "editor/model/gap_vector.h"
#include "editor/model/line_attr.h"

#include <memory>
#include <string>
#include <vector>

namespace zadariv {

struct StoredLine {
    std::string text; // code page 932 bytes; a hard line ends with CR
    LineAttrRecord attr;
    std::unique_ptr<TColAttrList> colours;
};

class LineStore {
public:
    int count() const { return static_cast<int>(lines_.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }

    const std::string& text(int row) const { return lines_[index(row)].text; }
    // Swapped rather than assigned: an assignment keeps the old buffer, so a long line cut
    // into short pieces would leave the capacity of the whole rest in every piece.
    void setText(int row, std::string text) { lines_[index(row)].text.swap(text); }
    bool isHard(int row) const;

    LineAttrRecord& attr(int row) { return lines_[index(row)].attr; }
    const LineAttrRecord& attr(int row) const { return lines_[index(row)].attr; }

    // Null when the line has none.
    TColAttrList* colours(int row) const { return lines_[index(row)].colours.get(); }
    // Created with one inactive entry per byte on first request.
    TColAttrList& ensureColours(int row);
    void freeColours(int row) { lines_[index(row)].colours.reset(); }
    void setColours(int row, std::unique_ptr<TColAttrList> list) { lines_[index(row)].colours = std::move(list); }
    std::unique_ptr<TColAttrList> takeColours(int row) { return std::move(lines_[index(row)].colours); }

    void insert(int row, std::string text, const LineAttrRecord& attr);
    void append(std::string text, const LineAttrRecord& attr) { insert(count(), std::move(text), attr); }
    void erase(int row) { lines_.erase(index(row)); }
    void clear() { lines_.clear(); }
    // Takes over freshly read lines in one step.
    void adopt(std::vector<StoredLine>&& lines) { lines_ = GapVector<StoredLine>(std::move(lines)); }

private:
    static std::size_t index(int row) { return static_cast<std::size_t>(row); }
    GapVector<StoredLine> lines_;
};

} // namespace zadariv
