#include "shell/box_search.h"

#include "store/box_head.h"
#include "store/box_listing.h"
#include "store/cp932.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace zadariv {

namespace {

unsigned char folded(unsigned char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Whether pattern matches text at at, both read character by character from a
// character start; the case of single-byte letters is ignored.
bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern)
{
    std::size_t p = 0;
    while (p < pattern.size()) {
        if (at >= text.size())
            return false;
        const bool patternLead = cp932::isLeadByte(pattern[p]) && p + 1 < pattern.size();
        const bool textLead = cp932::isLeadByte(text[at]) && at + 1 < text.size();
        if (patternLead != textLead)
            return false;
        if (patternLead) {
            if (text[at] != pattern[p] || text[at + 1] != pattern[p + 1])
                return false;
            at += 2;
            p += 2;
        } else {
            if (folded(static_cast<unsigned char>(text[at])) != folded(static_cast<unsigned char>(pattern[p])))
                return false;
            ++at;
            ++p;
        }
    }
    return true;
}

// The whole file into text, whose capacity is reused from box to box.
bool readWhole(const std::filesystem::path& file, std::string& text)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    bool ok = true;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + 16384);
        const ssize_t got = ::read(fd, text.data() + used, 16384);
        if (got < 0 && errno == EINTR) {
            text.resize(used);
            continue;
        }
        if (got <= 0) {
            text.resize(used);
            ok = got == 0;
            break;
        }
        text.resize(used + static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

bool hasAsciiLetter(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); i += cp932::isLeadByte(pattern[i]) ? 2 : 1) {
        const unsigned char byte = folded(static_cast<unsigned char>(pattern[i]));
        if (byte >= 'A' && byte <= 'Z')
            return true;
    }
    return false;
}

// Whether at is where a character starts, walking from the line's start (a line end is
// never part of a double-byte character) or from from, whichever is later.
bool startsCharacter(std::string_view text, std::size_t at, std::size_t from)
{
    const std::size_t lineEnd = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    std::size_t walk = lineEnd == std::string_view::npos ? from : std::max(from, lineEnd + 1);
    while (walk < at)
        walk += cp932::isLeadByte(text[walk]) && walk + 1 < text.size() ? 2 : 1;
    return walk == at;
}

} // namespace

std::size_t findInBoxText(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty())
        return std::string_view::npos;
    if (!hasAsciiLetter(pattern)) {
        // Nothing to fold: the library's byte search finds candidates, and only one that
        // starts a character and ends on a whole one counts.
        for (std::size_t at = text.find(pattern, from); at != std::string_view::npos;
             at = text.find(pattern, at + 1)) {
            if (startsCharacter(text, at, from) && matchesAt(text, at, pattern))
                return at;
        }
        return std::string_view::npos;
    }
    // Walk from a known character start: from is one, as callers pass 0 or a match end.
    const unsigned char first = folded(static_cast<unsigned char>(pattern[0]));
    for (std::size_t at = from; at < text.size();) {
        const bool lead = cp932::isLeadByte(text[at]) && at + 1 < text.size();
        if ((lead ? static_cast<unsigned char>(text[at]) : folded(static_cast<unsigned char>(text[at]))) == first
            && matchesAt(text, at, pattern))
            return at;
        at += lead ? 2 : 1;
    }
    return std::string_view::npos;
}

SearchOutcome searchBoxes(const std::filesystem::path& folder, std::string_view pattern,
                          const std::function<void(const SearchHit&)>& onHit, const std::atomic<bool>& stop)
{
    SearchOutcome outcome;
    const BoxListing listing = BoxListing::scan(folder, ListingHeads::Skip);
    std::string text;
    for (const ListedBox& box : listing.boxes()) {
        if (stop.load(std::memory_order_relaxed)) {
            outcome.stopped = true;
            return outcome;
        }
        ++outcome.boxesSearched;
        if (!readWhole(box.path, text)) {
            ++outcome.unreadable;
            continue;
        }
        std::size_t match = findInBoxText(text, pattern);
        if (match == std::string_view::npos)
            continue;
        const std::string caption = boxHeadOf(text).caption;
        // Lines end at LF (a CR before it is dropped from the shown line); a match is
        // reported once per line, at its first place.
        std::size_t lineStart = 0;
        int line = 0;
        std::size_t scanned = 0;
        while (match != std::string_view::npos) {
            for (std::size_t lf = text.find('\n', scanned); lf != std::string::npos && lf < match;
                 lf = text.find('\n', scanned)) {
                ++line;
                lineStart = lf + 1;
                scanned = lf + 1;
            }
            std::size_t lineEnd = text.find('\n', match);
            if (lineEnd == std::string::npos)
                lineEnd = text.size();
            std::size_t shownEnd = lineEnd;
            if (shownEnd > lineStart && text[shownEnd - 1] == '\r')
                --shownEnd;
            SearchHit hit{box.address, box.path, caption, line, match - lineStart,
                          text.substr(lineStart, shownEnd - lineStart)};
            onHit(hit);
            ++outcome.hits;
            if (lineEnd >= text.size())
                break;
            match = findInBoxText(text, pattern, lineEnd + 1);
        }
    }
    return outcome;
}

} // namespace zadariv
