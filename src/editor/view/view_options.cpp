/*
 * Keyword matching and the double-byte character set used by the view options. KeywordSet keeps
 * its words sorted under the same case-folding order that contains() searches with, so a lookup is
 * a binary search. CharacterSet turns code page 932 text into a 65536-bit table keyed by a
 * character's two bytes.
 */
#include "editor/view/view_options.h"

#include "store/cp932.h"

#include <algorithm>

namespace zadariv {
namespace {

// Only ASCII a to z fold to upper case; bytes of 0x80 and above come back unchanged, so
// double-byte keywords compare byte by byte.
unsigned char foldCase(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 'a' && value <= 'z') ? static_cast<unsigned char>(value - 'a' + 'A') : value;
}

bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return foldCase(x) < foldCase(y); });
}

} // namespace

// Running assign on an empty list still fills wordBytes_ with the letters, so isWordByte answers
// correctly before any keywords are set.
KeywordSet::KeywordSet() { assign({}); }

void KeywordSet::assign(std::vector<std::string> words)
{
    std::erase_if(words, [](const std::string& word) { return word.empty(); });
    // Sorting with the comparator that contains() searches with keeps lower_bound valid; words
    // that differ only in case both stay.
    std::sort(words.begin(), words.end(), lessIgnoringCase);
    words_ = std::move(words);
    wordBytes_.reset();
    for (int letter = 0; letter < 26; ++letter) {
        wordBytes_.set(static_cast<std::size_t>('A' + letter));
        wordBytes_.set(static_cast<std::size_t>('a' + letter));
    }
    // Each keyword byte becomes a word byte as well, so a keyword such as "#if" makes '#' one.
    for (const std::string& word : words_)
        for (char byte : word)
            wordBytes_.set(static_cast<unsigned char>(byte));
}

bool KeywordSet::contains(std::string_view word) const
{
    const auto found = std::lower_bound(words_.begin(), words_.end(), word,
                                        [](const std::string& a, std::string_view b) { return lessIgnoringCase(a, b); });
    // lower_bound gives the first word not less than word, so that word is a match only when word
    // is not less than it either.
    return found != words_.end() && !lessIgnoringCase(word, *found);
}

void CharacterSet::assign(std::string_view cp932Text)
{
    text_ = std::string(cp932Text);
    codes_.reset();
    for (std::size_t i = 0; i < cp932Text.size();) {
        const std::size_t length = cp932::characterLength(cp932Text, i);
        // Single-byte characters are skipped; a pair 0x81 0x40, for example, sets bit 0x8140.
        if (length == 2)
            codes_.set(static_cast<std::size_t>(static_cast<unsigned char>(cp932Text[i])) << 8 |
                       static_cast<unsigned char>(cp932Text[i + 1]));
        i += length;
    }
}

} // namespace zadariv
