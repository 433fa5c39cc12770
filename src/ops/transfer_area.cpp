/*
 * Names, lists and deletes the transfer files in the work folder. numbered gives the name a writer
 * uses, numberedFiles reads those files back sorted by number, and clear removes them all,
 * clip.tmp included.
 */
#include "ops/transfer_area.h"

#include "store/box_files.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zadariv {

namespace {

bool isTransferName(const std::string& name)
{
    // Eight characters is the shortest name for which the "clip" prefix and the ".tmp" suffix do
    // not overlap, so "clip.tmp" itself matches.
    return name.size() >= 8 && name.compare(0, 4, "clip") == 0 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

} // namespace

std::filesystem::path TransferArea::numbered(int number) const
{
    // Padding with three zeros and keeping the last four digits turns 7 into "0007", giving
    // clip0007.tmp, and 12345 into "2345".
    const std::string digits = "000" + std::to_string(number);
    return work_ / ("clip" + digits.substr(digits.size() - 4) + ".tmp");
}

std::vector<std::pair<int, std::filesystem::path>> TransferArea::numberedFiles() const
{
    std::vector<std::pair<int, std::filesystem::path>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(work_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 12 || !isTransferName(name) || !fileExists(entry.path()))
            continue;
        int number = 0;
        const char* digits = name.data() + 4;
        const auto [end, failure] = std::from_chars(digits, digits + 4, number);
        // The end check rejects a name whose four characters are not all digits, such as
        // clip12a4.tmp. The number check rejects clip0000.tmp.
        if (failure != std::errc() || end != digits + 4 || number < 1)
            continue;
        files.emplace_back(number, entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void TransferArea::clear() const
{
    // Paths are gathered first and deleted afterwards, so nothing is removed while the directory
    // is being iterated.
    std::vector<std::filesystem::path> doomed;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(work_, error))
        if (isTransferName(entry.path().filename().string()))
            doomed.push_back(entry.path());
    for (const auto& file : doomed) {
        try {
            deleteFile(file);
        } catch (const std::exception&) {
            // A transfer file the user protected by hand is theirs to remove.
        }
    }
}

} // namespace zadariv
