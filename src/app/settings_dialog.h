#pragma once
// The settings dialog: four pages switched by a tab strip along the bottom, a close
// and a help button on the right. It only shows and collects values; what a button
// does to the program is decided by the main window, which listens to its signals.
// Closing it by any way but the close button leaves the program's options as they were.

#include "store/colour.h"
#include "store/settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace zadariv {

// What the option controls show: the values of zadariv.ini and the word list.
struct DialogOptions {
    bool allFolders = false;
    bool viewingCountsAsChange = false;
    bool trayIcon = false;
    bool startHidden = false;
    int guideLine = 0;
    std::vector<std::string> words; // code page 932 bytes, one word a line

    bool operator==(const DialogOptions&) const = default;
};

class TMultPageDlg : public QDialog {
    Q_OBJECT
public:
    enum Page { SettingsPage = 0, ColourPage = 1, AgePage = 2, BoxPage = 3 };
    static constexpr int guideLineMaximum = 100;

    explicit TMultPageDlg(QWidget* parent = nullptr);

    // Fills the controls from the values now in force; without words the list shows its
    // built-in content.
    void build(const DialogOptions& options, const UserColours& userColours);
    // The values the controls hold now.
    DialogOptions options() const;

    int currentPage() const;
    void setCurrentPage(int page);

    // For tests and the keyboard: the swatch with this mark ("!R", "!3"), or the
    // default label for an empty mark.
    QPushButton* swatch(const QString& mark) const;
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* helpButton() const { return helpButton_; }

signals:
    void swatchClicked(const std::string& mark); // "!R"; empty for the default label
    void gridFontClicked();
    void editorFontClicked();
    void backgroundClicked();
    void closeClicked();
    void helpClicked();

private:
    QWidget* buildSettingsPage();
    QWidget* buildColourPage();
    QWidget* buildAgePage();
    QWidget* buildBoxPage();
    QPushButton* makeSwatch(const QString& caption, const QString& objectName, Colour colour);

    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QCheckBox* allFolders_ = nullptr;
    QCheckBox* trayIcon_ = nullptr;
    QCheckBox* startHidden_ = nullptr;
    QCheckBox* viewingCountsAsChange_ = nullptr;
    QSpinBox* guideLine_ = nullptr;
    QPlainTextEdit* words_ = nullptr;
    std::vector<QPushButton*> userSwatches_;
    std::vector<QPushButton*> swatches_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

// Paints a swatch in colour, with text that stays readable on it.
void paintSwatch(QPushButton& swatch, Colour colour);

} // namespace zadariv
