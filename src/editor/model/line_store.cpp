#include "editor/model/line_store.h"

namespace zadariv {

bool LineStore::isHard(int row) const
{
    const std::string& line = text(row);
    return !line.empty() && line.back() == '\r';
}

TColAttrList& LineStore::ensureColours(int row)
{
    StoredLine& line = lines_[index(row)];
    if (!line.colours)
        line.colours = std::make_unique<TColAttrList>(line.text.size());
    return *line.colours;
}

void LineStore::insert(int row, std::string text, const LineAttrRecord& attr)
{
    lines_.insert(index(row), StoredLine{std::move(text), attr, nullptr});
}

} // namespace zadariv
