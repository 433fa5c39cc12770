#pragma once
// The transfer files in the data root's work folder: `clip.tmp` holds one box, the
// numbered `clip0001.tmp` … hold a column (numbered by row) or a block (numbered by
// position). They outlive the program, so a box cut in one run pastes in the next.

#include <filesystem>
#include <utility>
#include <vector>

namespace zadariv {

class TransferArea {
public:
    explicit TransferArea(std::filesystem::path workFolder) : work_(std::move(workFolder)) {}

    const std::filesystem::path& folder() const { return work_; }
    std::filesystem::path singleBox() const { return work_ / "clip.tmp"; }
    // `clip` and the last four digits of number, zero-padded: row 7 is clip0007.tmp.
    std::filesystem::path numbered(int number) const;

    // The numbered files present, by number. Only names of exactly twelve characters
    // count; the number is read from characters 5 to 8.
    std::vector<std::pair<int, std::filesystem::path>> numberedFiles() const;

    // Deletes every `clip*.tmp`, the single-box file included.
    void clear() const;

private:
    std::filesystem::path work_;
};

} // namespace zadariv
