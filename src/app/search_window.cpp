/*
 * Runs a search over the boxes of a folder on a worker thread while the dialog stays responsive,
 * listing each hit as it arrives. start stops and joins any earlier worker, then launches a thread
 * that calls searchBoxes and posts every hit, and finally the outcome, to the window's thread as
 * queued calls. addHit appends to hits_ and the list together, and finish joins the thread and
 * writes the summary. stop only raises the shared flag; the thread is joined later by finish, a
 * new start or the destructor.
 */
#include "app/search_window.h"

#include "shell/box_search.h"
#include "store/cp932_codec.h"
#include "store/file_error.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace zadariv {

// The stop flag is shared so the thread's lambda holds its own reference to it.
struct SearchWindow::Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> stop;
};

namespace {

// A row is the file name, the decoded caption, then the trimmed decoded line after a bar; caption
// and line arrive as code page 932 bytes.
QString hitText(const SearchHit& hit)
{
    const QString name = QString::fromStdString(hit.file.filename().string());
    return QStringLiteral("%1  %2  |  %3")
        .arg(name, cp932::decode(hit.caption), cp932::decode(hit.lineText).trimmed());
}

} // namespace

SearchWindow::SearchWindow(std::function<std::filesystem::path()> folder, SelectHit select, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), select_(std::move(select))
{
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(QStringLiteral("外部検索"));
    setModal(false);
    resize(560, 420);

    field_ = new QLineEdit(this);
    searchButton_ = new QPushButton(QStringLiteral("検索(&S)"), this);
    stopButton_ = new QPushButton(QStringLiteral("中止(&T)"), this);
    stopButton_->setEnabled(false);
    // Neither button becomes the dialog's default on focus, so Return is handled by the field's
    // returnPressed and the list's event filter rather than by a button.
    searchButton_->setAutoDefault(false);
    stopButton_->setAutoDefault(false);
    list_ = new QListWidget(this);
    status_ = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(field_, 1);
    top->addWidget(searchButton_);
    top->addWidget(stopButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);

    connect(field_, &QLineEdit::returnPressed, this, &SearchWindow::start);
    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::start);
    connect(stopButton_, &QPushButton::clicked, this, &SearchWindow::stop);
    // Rows and hits_ are appended and cleared together, so a row number is also the hit's index.
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { selectRow(list_->row(item)); });
    field_->installEventFilter(this);
    list_->installEventFilter(this);
}

SearchWindow::~SearchWindow()
{
    // A std::thread still joinable when destroyed ends the program, so the worker is told to stop
    // and then waited for before its Worker is freed.
    stop();
    joinWorker();
}

QString SearchWindow::statusText() const
{
    return status_->text();
}

void SearchWindow::joinWorker()
{
    if (worker_ && worker_->thread.joinable())
        worker_->thread.join();
}

void SearchWindow::start()
{
    const cp932::Encoded pattern = cp932::encode(field_->text());
    // An empty pattern leaves any running search and its results untouched.
    if (pattern.bytes.empty())
        return;
    // The old thread must be joined before worker_ is replaced, for the same reason as in the
    // destructor.
    stop();
    joinWorker();
    list_->clear();
    hits_.clear();
    finished_ = false;
    worker_ = std::make_unique<Worker>();
    worker_->stop = std::make_shared<std::atomic<bool>>(false);
    searchButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    status_->setText(QStringLiteral("検索中..."));

    // The worker only reads files; every result comes back to this window through its
    // event queue, which drops them once the window is gone.
    QPointer<SearchWindow> window(this);
    // The folder is asked for once here, on the window's thread; the thread gets its own copies of
    // the pattern bytes and the stop flag.
    worker_->thread = std::thread([window, folder = folder_(), bytes = pattern.bytes, flag = worker_->stop] {
        SearchOutcome outcome;
        QString failure;
        try {
            outcome = searchBoxes(
                folder, bytes,
                [&](const SearchHit& hit) {
                    // Runs on the worker thread for each hit; the hit is copied into a call queued
                    // on the window's thread, where addHit runs only if the window still exists.
                    QMetaObject::invokeMethod(
                        window.data(), [window, hit] { if (window) window->addHit(hit); }, Qt::QueuedConnection);
                },
                *flag);
        } catch (const std::exception& error) {
            // The failure becomes status text, and the thread still goes on to post finish below.
            failure = QString::fromLocal8Bit(error.what());
        }
        // Posted as the thread's last act after a normal end, a stop or an exception, so finish
        // runs once per search while the window lives.
        QMetaObject::invokeMethod(
            window.data(), [window, outcome, failure] { if (window) window->finish(outcome, failure); },
            Qt::QueuedConnection);
    });
}

void SearchWindow::stop()
{
    if (worker_ && worker_->stop)
        worker_->stop->store(true);
}

void SearchWindow::addHit(const SearchHit& hit)
{
    hits_.push_back(hit);
    list_->addItem(hitText(hit));
    status_->setText(QStringLiteral("検索中... %1 件").arg(hits_.size()));
}

void SearchWindow::finish(const SearchOutcome& outcome, const QString& failure)
{
    finished_ = true;
    // finish is queued as the thread's final step, so this join waits at most for the lambda to
    // return.
    joinWorker();
    searchButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // Failure text wins over the counts; a stopped search shows only the hits found, a complete
    // one the boxes searched and the hits, for example 12 and 3.
    if (!failure.isEmpty())
        status_->setText(failure);
    else if (outcome.stopped)
        status_->setText(QStringLiteral("中止しました（%1 件）").arg(outcome.hits));
    else
        status_->setText(QStringLiteral("%1 箱中 %2 件").arg(outcome.boxesSearched).arg(outcome.hits));
}

void SearchWindow::selectRow(int row)
{
    // Row -1, from a list with no current row, rows past the hits and a missing callback are all
    // ignored.
    if (row < 0 || row >= static_cast<int>(hits_.size()) || !select_)
        return;
    select_(hits_[static_cast<std::size_t>(row)]);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down in the field moves to the list, selecting the first row when none is current, and
        // is consumed.
        if (watched == field_ && key->key() == Qt::Key_Down && list_->count() > 0) {
            list_->setFocus();
            if (list_->currentRow() < 0)
                list_->setCurrentRow(0);
            return true;
        }
        // Return or Enter on the list selects the current row and is consumed, so it goes no
        // further.
        if (watched == list_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            selectRow(list_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchWindow::reject()
{
    // The search is only stopped, not joined; the hidden window lives on, and its finish call
    // still joins the thread.
    stop();
    QDialog::reject();
}

} // namespace zadariv
