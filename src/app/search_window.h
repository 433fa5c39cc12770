#pragma once
// The search across boxes: a word, and the boxes that hold it as they are found. The
// search runs beside the window, so the window answers while it runs and can stop it.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zadariv {

struct SearchHit;
struct SearchOutcome;

class SearchWindow : public QDialog {
    Q_OBJECT
public:
    using SelectHit = std::function<void(const SearchHit&)>;

    SearchWindow(std::function<std::filesystem::path()> folder, SelectHit select, QWidget* parent = nullptr);
    ~SearchWindow() override;

    void start();
    void stop();
    bool running() const { return !finished_; }
    const std::vector<SearchHit>& hits() const { return hits_; }
    QLineEdit& field() { return *field_; }
    QListWidget& list() { return *list_; }
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape and the close button: a search nobody waits for stops.
    void reject() override;

private:
    void addHit(const SearchHit& hit);
    void finish(const SearchOutcome& outcome, const QString& failure);
    void selectRow(int row);
    void joinWorker();

    std::function<std::filesystem::path()> folder_;
    SelectHit select_;
    QLineEdit* field_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;

    // The running search, kept out of this header (the meta-object compiler cannot read
    // the thread headers).
    struct Worker;
    std::unique_ptr<Worker> worker_;
    bool finished_ = true;
    std::vector<SearchHit> hits_;
};

} // namespace zadariv
