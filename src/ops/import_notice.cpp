/*
 * Sums, over every text passed to add, how many characters were replaced by "?" and keeps each
 * such character once. notice then turns both into one message, so every add call must come before
 * it.
 */
#include "ops/import_notice.h"

#include <QList>

#include <algorithm>

namespace zadariv {

void UnmappableTally::add(const BoxText& text)
{
    count_ += text.unmappable;
    for (const char32_t character : QString::fromStdString(text.unmappableUtf8).toUcs4())
        if (std::find(characters_.begin(), characters_.end(), character) == characters_.end())
            characters_.push_back(character);
}

QString UnmappableTally::notice() const
{
    if (count_ == 0)
        return {};
    return QStringLiteral("取り込んだテキストの %1 文字はシフトJISで表せないため「?」に置き換えました：%2")
        .arg(count_)
        .arg(QString::fromUcs4(characters_.data(), static_cast<qsizetype>(characters_.size())));
}

} // namespace zadariv
