/*
 * Finds the cell at which a display line is cut. The banned-head and banned-end strings become bit
 * sets keyed by one- or two-byte character codes, and the keyword set marks bytes that count as
 * parts of words. search applies the rules in turn, moving the candidate forward (hang) or back
 * (pull). Each move spends a budget that WrapPosition clears before and after every search.
 */
#include "editor/model/line_breaker.h"

#include "editor/model/display_form.h"

#include "store/cp932_codec.h"

#include <algorithm>

namespace zadariv {
namespace {

// The rule strings are written here in UTF-8 and kept as code page 932 bytes.
std::string toCp932(const char* utf8) { return cp932::encode(QString::fromUtf8(utf8)).bytes; }

std::uint16_t characterKey(std::string_view character)
{
    // A two-byte character is keyed as lead << 8 | trail, so bytes 0x81 0x41 give 0x8141, while a
    // single byte keeps its own value below 256. The 0xFFFF of an empty view is never looked up,
    // because inSet rejects empty views first.
    if (character.size() == 2)
        return static_cast<std::uint16_t>(
            (static_cast<unsigned char>(character[0]) << 8) | static_cast<unsigned char>(character[1]));
    return character.empty() ? 0xFFFF : static_cast<unsigned char>(character[0]);
}

std::bitset<65536> characterSet(std::string_view text)
{
    std::bitset<65536> set;
    // Steps one whole character at a time, so a two-byte character sets only its combined key and
    // not its two bytes separately.
    for (int i = 0; i < static_cast<int>(text.size());) {
        const int length = charLengthAt(text, i);
        set.set(characterKey(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(length))));
        i += length;
    }
    return set;
}

} // namespace

std::string defaultBanHead()
{
    return toCp932("、。，．？！゛゜…‥’”）〕］｝〉》」』】≫ぁぃぅぇぉっゃゅょァィゥェォッャュョ)]},.;:");
}

std::string defaultBanEnd() { return toCp932("（［｛「〔《『【〈≪‘“({["); }

LineBreaker::LineBreaker() { setKeywords({}); }

void LineBreaker::setBanHead(std::string characters)
{
    banHead_ = std::move(characters);
    banHeadSet_ = characterSet(banHead_);
}

void LineBreaker::setBanEnd(std::string characters)
{
    banEnd_ = std::move(characters);
    banEndSet_ = characterSet(banEnd_);
}

void LineBreaker::setKeywords(const std::vector<std::string>& keywords)
{
    // Letters are always keyword bytes, so the empty list the constructor passes still leaves A-Z
    // and a-z set.
    keywordSet_.reset();
    for (int c = 'A'; c <= 'Z'; ++c)
        keywordSet_.set(static_cast<std::size_t>(c));
    for (int c = 'a'; c <= 'z'; ++c)
        keywordSet_.set(static_cast<std::size_t>(c));
    for (const auto& keyword : keywords)
        for (char byte : keyword)
            keywordSet_.set(static_cast<unsigned char>(byte));
}

bool LineBreaker::inSet(const CharacterSet& set, std::string_view character)
{
    return !character.empty() && set.test(characterKey(character));
}

int LineBreaker::WrapPosition(std::string_view form, int candidate, int minimum)
{
    // Cleared before the search so budgets spent by an earlier call do not carry over.
    resetBudgets();
    const int result = search(form, candidate, minimum);
    resetBudgets();
    return result;
}

// Every rule either answers or moves the candidate and asks again, so this is a loop.
int LineBreaker::search(std::string_view form, int c, int m)
{
    const int length = static_cast<int>(form.size());
    for (;;) {
        // With minimum 10 and candidate 10, 10 is returned unchanged. Once a pull takes the
        // candidate to minimum or below, that candidate is returned as it stands.
        if (c >= length || m >= c)
            return c;
        if (wordBreak) {
            // The hook's answer is clamped: an answer of -5 with minimum 3 becomes 3.
            if (auto chosen = wordBreak(form, c))
                return std::clamp(*chosen, std::max(m, 0), length);
        }

        // The character that would start the next line, and the one that would end this one.
        int a = 0;
        std::string_view head;
        // A candidate on the trail byte of a double-byte character gives a = -1, so the break
        // moves to that character's start and head covers both of its bytes.
        if (isTrailAt(form, c)) {
            a = -1;
            head = form.substr(static_cast<std::size_t>(c - 1), 2);
        } else {
            head = form.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(charLengthAt(form, c)));
        }
        std::string_view tail;
        // The byte just before the break; when it is a trail byte, tail spans the whole
        // double-byte character.
        const int last = c + a - 1;
        if (last >= 0) {
            if (isTrailAt(form, last))
                tail = form.substr(static_cast<std::size_t>(last - 1), 2);
            else
                tail = form.substr(static_cast<std::size_t>(last), 1);
        }

        // Hanging moves the break two cells forward. Because the test is <=, wrapTrailBytes 4
        // allows three hangs (used 0, 2, 4) before pulling starts. A CR at the head is treated
        // like a banned head character.
        if (japaneseRules_ && (inSet(banHeadSet_, head) || head == "\r")) {
            if (hangUsed_ <= wrapTrailBytes) {
                hangUsed_ += 2;
                c = c + a + 2;
                continue;
            }
            // Pulling moves one cell back, so wrapLeadBytes 10 allows eleven pulls.
            if (pullUsed_ <= wrapLeadBytes) {
                pullUsed_ += 1;
                c = c + a - 1;
                continue;
            }
            // With both budgets spent, the break stays at the character start.
            resetBudgets();
            return c + a;
        }
        // A banned opening character at the end pulls the break back two cells.
        if (japaneseRules_ && inSet(banEndSet_, tail)) {
            if (pullUsed_ <= wrapLeadBytes) {
                pullUsed_ += 2;
                c = c - 2;
                continue;
            }
            resetBudgets();
            return c + a;
        }
        // When keyword bytes lie on both sides of the break, it is inside a word, so the break
        // moves back one byte at a time until it reaches a boundary or the budget runs out.
        if (wordWrap_ && !tail.empty() && isKeywordByte(static_cast<unsigned char>(head[0]))
            && isKeywordByte(static_cast<unsigned char>(tail[0]))) {
            if (pullUsed_ <= wrapLeadBytes) {
                pullUsed_ += 1;
                c = c - 1;
                continue;
            }
            resetBudgets();
            return c + a;
        }
        // No rule applied, so the break stands at the character start.
        resetBudgets();
        return c + a;
    }
}

} // namespace zadariv
