#pragma once
// Watches the document box folder and the current box's file for changes made by other
// programs. Changes of the current box are reported soon after they happen; the cells
// of the other boxes are compared with a fresh listing of the folder at most once a
// second, however many files a sync tool touches, and only the cells whose file
// appeared, vanished or changed are reported. Reading a listing without the heads keeps
// this cheap for a full document box.

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// After the Qt headers: moc cannot read <compare> before one of them has been read.
#include "store/box_name.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zadariv {

class BoxListing;
struct ListedBox;

class BoxFolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int cellRefreshMilliseconds = 1000;
    static constexpr int currentBoxMilliseconds = 150;

    explicit BoxFolderWatch(QObject* parent = nullptr);
    ~BoxFolderWatch() override;

    // Starts watching folder, whose boxes listing shows as they are now in the grid.
    void watchFolder(const std::filesystem::path& folder, const BoxListing& listing);
    // The file of the box shown in the editor (it may not exist yet).
    void watchCurrentBox(const std::filesystem::path& file);

    // Cells whose box file appeared, disappeared or changed since the last report.
    std::function<void(const std::vector<BoxAddress>&)> onCellsChanged;
    // The current box's file may have changed; the receiver compares it with what it loaded.
    std::function<void()> onCurrentBoxTouched;

    // Compares the folder with the last listing now (the timer's work; tests call it).
    void compareWithListing();
    // Whether a comparison is waiting for its timer.
    bool comparisonPending() const { return cellTimer_.isActive(); }

private:
    // What the grid shows of a box depends on these.
    struct Seen {
        std::string path; // a plain string: a path object costs a parse and a list of parts per box
        std::uintmax_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool isProtected = false;
        // Compared in place: a copy of every path at each comparison would cost as much
        // as the listing.
        bool matches(const ListedBox& box) const;
    };
    void folderTouched();
    void readNotifications();
    void remember(const BoxListing& listing);

    std::filesystem::path folder_;
    std::filesystem::path currentBox_;
    // In address order, as the listing gives its boxes.
    std::vector<std::pair<BoxAddress, Seen>> seen_;
    QFileSystemWatcher fileWatcher_;
    int inotify_ = -1;
    int folderWatch_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer cellTimer_;
    QTimer currentTimer_;
};

} // namespace zadariv
