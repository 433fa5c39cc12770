#include "app/box_folder_watch.h"

#include "store/box_listing.h"

#include <QString>

#include <cerrno>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace zadariv {

namespace {

// A name the folder listing would take for a box (any letter case, `.txt`).
bool touchesBox(std::string_view name)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return name.size() >= 4 && name[name.size() - 4] == '.' && lower(name[name.size() - 3]) == 't'
           && lower(name[name.size() - 2]) == 'x' && lower(name[name.size() - 1]) == 't' && addressOfName(name).isBox();
}

template <typename Seen>
Seen seenOf(const ListedBox& box)
{
    return {box.path.native(), box.info.size, box.info.modified.time_since_epoch().count(), box.info.isProtected};
}

} // namespace

bool BoxFolderWatch::Seen::matches(const ListedBox& box) const
{
    return path == box.path.native() && size == box.info.size
           && modifiedNanoseconds == box.info.modified.time_since_epoch().count() && isProtected == box.info.isProtected;
}

BoxFolderWatch::BoxFolderWatch(QObject* parent) : QObject(parent)
{
    cellTimer_.setSingleShot(true);
    cellTimer_.setInterval(cellRefreshMilliseconds);
    connect(&cellTimer_, &QTimer::timeout, this, &BoxFolderWatch::compareWithListing);
    // A writer that truncates and then writes is given a moment to finish.
    currentTimer_.setSingleShot(true);
    currentTimer_.setInterval(currentBoxMilliseconds);
    connect(&currentTimer_, &QTimer::timeout, this, [this] {
        // A file replaced by a rename is a new file: watch it again.
        if (!currentBox_.empty() && !fileWatcher_.files().contains(QString::fromStdString(currentBox_.string())))
            fileWatcher_.addPath(QString::fromStdString(currentBox_.string()));
        if (onCurrentBoxTouched)
            onCurrentBoxTouched();
    });
    connect(&fileWatcher_, &QFileSystemWatcher::fileChanged, this, [this] { currentTimer_.start(); });

    // The folder is watched through inotify itself: a folder watch of QFileSystemWatcher
    // does not hear of a box written in place (an editor that saves without a rename).
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &BoxFolderWatch::readNotifications);
    }
}

BoxFolderWatch::~BoxFolderWatch()
{
    notifier_.reset();
    if (inotify_ >= 0)
        ::close(inotify_);
}

void BoxFolderWatch::watchFolder(const std::filesystem::path& folder, const BoxListing& listing)
{
    folder_ = folder;
    remember(listing);
    if (inotify_ < 0)
        return;
    if (folderWatch_ >= 0)
        ::inotify_rm_watch(inotify_, folderWatch_);
    folderWatch_ = ::inotify_add_watch(inotify_, folder.c_str(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                           | IN_MODIFY | IN_ATTRIB | IN_ONLYDIR);
}

void BoxFolderWatch::watchCurrentBox(const std::filesystem::path& file)
{
    currentTimer_.stop();
    if (!fileWatcher_.files().isEmpty())
        fileWatcher_.removePaths(fileWatcher_.files());
    currentBox_ = file;
    if (!file.empty())
        fileWatcher_.addPath(QString::fromStdString(file.string())); // fails quietly for a box not written yet
}

void BoxFolderWatch::readNotifications()
{
    alignas(inotify_event) char buffer[4096];
    bool boxTouched = false;
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Only a box file changes a cell. The program's own control.ini and the
            // farewell of a watch just replaced would otherwise cost a listing of the
            // whole folder after every opening.
            if (event->mask & IN_Q_OVERFLOW)
                boxTouched = true;
            else if (event->wd == folderWatch_ && event->len > 0 && touchesBox(event->name))
                boxTouched = true;
        }
    }
    if (boxTouched)
        folderTouched();
}

void BoxFolderWatch::folderTouched()
{
    // The current box may have been created, deleted or renamed over, which its own
    // file watch cannot see.
    if (!currentBox_.empty() && !currentTimer_.isActive())
        currentTimer_.start();
    if (!cellTimer_.isActive())
        cellTimer_.start();
}

void BoxFolderWatch::remember(const BoxListing& listing)
{
    seen_.clear();
    seen_.reserve(listing.boxes().size());
    for (const ListedBox& box : listing.boxes())
        seen_.emplace_back(box.address, seenOf<Seen>(box));
}

void BoxFolderWatch::compareWithListing()
{
    if (folder_.empty())
        return;
    BoxListing listing;
    try {
        listing = BoxListing::scan(folder_);
    } catch (const std::exception&) {
        return; // the folder is gone for now; the next change tries again
    }
    std::vector<BoxAddress> changed;
    auto before = seen_.begin();
    for (const ListedBox& box : listing.boxes()) {
        while (before != seen_.end() && before->first < box.address)
            changed.push_back((before++)->first);
        if (before != seen_.end() && before->first == box.address) {
            if (!before->second.matches(box))
                changed.push_back(box.address);
            ++before;
        } else {
            changed.push_back(box.address);
        }
    }
    for (; before != seen_.end(); ++before)
        changed.push_back(before->first);
    remember(listing);
    if (!changed.empty() && onCellsChanged)
        onCellsChanged(changed);
}

} // namespace zadariv
