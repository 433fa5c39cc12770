/*
 * Builds the four-page settings dialog and moves values between its controls and DialogOptions.
 * The constructor builds the pages in the order of the Page enum, names the tabs from the pages'
 * titles and ties the tab bar to the stacked widget. build fills the controls from stored values,
 * and options reads them back, with the word list carried as code page 932 bytes, one word a line.
 * Each colour swatch is created by makeSwatch, which derives its mark from its caption, emits
 * swatchClicked with it and records the button so swatch can find it by caption later.
 */
#include "app/settings_dialog.h"

#include "grid/box_cell_look.h"
#include "grid/system_colours.h"
#include "store/cp932_codec.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace zadariv {

namespace {

// The colour of the default swatch on the colour page.
constexpr Colour yellow = 0x00FFFF;

// The marks of the system swatches in the order they are laid out.
constexpr char systemMarks[] = {'G', 'O', 'N', 'P', 'T', 'S', 'R', 'L', 'Y', 'F', 'A', 'W'};
// Both mark tables hold twelve entries, so each fills exactly two rows of swatchesPerRow.
constexpr char userMarks[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c'};
constexpr int swatchesPerRow = 6;

// The age bands as the grid shows them, newest first.
struct AgeSample {
    const char16_t* caption;
    Colour colour;
};
// Captions and colours of the age page's samples, shown left to right.
constexpr AgeSample ageSamples[] = {
    {u"今日", 0x00FFFF}, {u"７日以内", 0x90FFFF}, {u"３１日以内", 0xB0FFFF},
    {u"１年以内", 0xD0FFFF}, {u"１年以上前", 0xF0FFFF},
};

// A mark becomes a caption with a space on either side, so 'R' gives " !R "; markOf and swatch
// both rely on this layout.
QString swatchCaption(char mark)
{
    return QStringLiteral(" !%1 ").arg(QLatin1Char(mark));
}

// The mark is the caption's second and third characters.
std::string markOf(const QString& caption)
{
    // For " !R " this takes "!R" and returns it as code page 932 bytes.
    return cp932::encode(caption.mid(1, 2)).bytes;
}

// The label's background is the colour resolved against its own palette, with white text when the
// background's lightness is under 128 and black otherwise.
void paintLabel(QLabel& label, Colour colour)
{
    QPalette palette = label.palette();
    const QColor background = resolveColour(colour, palette);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
}

} // namespace

// Colours a swatch through a style sheet, with a thicker highlight border while it has focus.
void paintSwatch(QPushButton& swatch, Colour colour)
{
    // The theme's own palette: a swatch's palette already carries its last style sheet.
    const QColor background = resolveColour(colour, QApplication::palette());
    // The same rule as for labels: a background of lightness 200 gets black text, one of 60 white.
    const QColor text = background.lightness() < 128 ? Qt::white : Qt::black;
    swatch.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid palette(mid);"
                                        " padding: 2px 4px; }"
                                        "QPushButton:focus { border: 2px solid palette(highlight); }")
                             .arg(background.name(), text.name()));
}

TMultPageDlg::TMultPageDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MultPageDlg"));
    setWindowTitle(QStringLiteral("詳細設定"));

    // Pages go in the order of the Page enum, so SettingsPage through BoxPage are indices 0 to 3
    // of both the stack and the tab bar.
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildSettingsPage());
    pages_->addWidget(buildColourPage());
    pages_->addWidget(buildAgePage());
    pages_->addWidget(buildBoxPage());

    // The tabs take the pages' names, so a page and its tab cannot disagree.
    tabs_ = new QTabBar(this);
    // Tabs sit under the pages, drawn for the bottom edge, and keep their natural width instead of
    // filling the row.
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    for (int page = 0; page < pages_->count(); ++page)
        tabs_->addTab(pages_->widget(page)->windowTitle());
    // Switching tabs only changes the page shown; setCurrentPage keeps both in step when the page
    // is set from code.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("CloseBtn"));
    // As the default button it is pressed by Return wherever a control does not take Return
    // itself, emitting closeClicked.
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &TMultPageDlg::closeClicked);
    helpButton_ = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    helpButton_->setObjectName(QStringLiteral("HelpBtn"));
    connect(helpButton_, &QPushButton::clicked, this, &TMultPageDlg::helpClicked);

    // Pages above tabs form the notebook on the left; the two buttons stack on the right, held at
    // the top by the stretch.
    auto* notebook = new QVBoxLayout;
    notebook->setSpacing(0);
    notebook->addWidget(pages_, 1);
    notebook->addWidget(tabs_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(closeButton_);
    buttons->addWidget(helpButton_);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(notebook, 1);
    layout->addLayout(buttons);
    // Sized by its contents: captions keep their room with any font and scaling.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TMultPageDlg::buildSettingsPage()
{
    // Each page is created without a parent; adding it to the stacked widget gives it one.
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("設  定"));
    auto* gridFont = new QPushButton(QStringLiteral("箱のﾌｫﾝﾄ変更"), page);
    gridFont->setObjectName(QStringLiteral("BBhakofont"));
    connect(gridFont, &QPushButton::clicked, this, &TMultPageDlg::gridFontClicked);
    allFolders_ = new QCheckBox(QStringLiteral("綴箱選択:全FLD"), page);
    allFolders_->setObjectName(QStringLiteral("CBallfld"));
    trayIcon_ = new QCheckBox(QStringLiteral("ﾀｽｸﾄﾚｲに入れる"), page);
    trayIcon_->setObjectName(QStringLiteral("CBTTray"));
    startHidden_ = new QCheckBox(QStringLiteral("起動時ｱｲｺﾝ化"), page);
    startHidden_->setObjectName(QStringLiteral("CBicon"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gridFont, 0, Qt::AlignLeft);
    layout->addWidget(allFolders_);
    layout->addWidget(trayIcon_);
    layout->addWidget(startHidden_);
    layout->addStretch(1);
    return page;
}

QPushButton* TMultPageDlg::makeSwatch(const QString& caption, const QString& objectName, Colour colour)
{
    // Created without a parent; the layout that receives it reparents it onto the page.
    auto* swatch = new QPushButton(caption);
    swatch->setObjectName(objectName);
    swatch->setAutoDefault(false);
    paintSwatch(*swatch, colour);
    // The default swatch's caption holds no mark, so it sends an empty mark instead of two
    // characters of " 既定値  ".
    const std::string mark = objectName == QLatin1String("reset") ? std::string() : markOf(caption);
    // Each click emits the mark, such as "!R" in bytes; what it changes is left to the listener.
    connect(swatch, &QPushButton::clicked, this, [this, mark] { emit swatchClicked(mark); });
    // All swatches, the default one included, are kept here for lookup by swatch().
    swatches_.push_back(swatch);
    return swatch;
}

QWidget* TMultPageDlg::buildColourPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("色見本"));
    auto* layout = new QGridLayout(page);
    layout->setHorizontalSpacing(4);
    int row = 0;
    // Row 0 holds the caption across all six columns.
    layout->addWidget(new QLabel(QStringLiteral("ｼｽﾃﾑｶﾗｰ"), page), row++, 0, 1, swatchesPerRow);
    const UserColours noUserColours{};
    // System swatch i goes to row 1 + i / 6, column i % 6; 'L', at i = 7, lands on row 2, column
    // 1.
    for (std::size_t i = 0; i < std::size(systemMarks); ++i) {
        const char mark = systemMarks[i];
        QPushButton* swatch = makeSwatch(swatchCaption(mark), QStringLiteral("L%1").arg(QLatin1Char(mark)),
                                         markColour(mark, noUserColours).value_or(colours::white));
        layout->addWidget(swatch, row + static_cast<int>(i) / swatchesPerRow, static_cast<int>(i) % swatchesPerRow);
    }
    // Past the two system rows: the user caption takes row 3 and its swatches rows 4 and 5.
    row += 2;
    layout->addWidget(new QLabel(QStringLiteral("ﾕｰｻﾞ定義色"), page), row++, 0, 1, swatchesPerRow);
    for (std::size_t i = 0; i < std::size(userMarks); ++i) {
        const char mark = userMarks[i];
        QPushButton* swatch =
            makeSwatch(swatchCaption(mark), QStringLiteral("LU%1").arg(QLatin1Char(mark)), colours::windowBackground);
        // Kept in userMarks order, so build pairs userColours[i] with the i-th user swatch.
        userSwatches_.push_back(swatch);
        layout->addWidget(swatch, row + static_cast<int>(i) / swatchesPerRow, static_cast<int>(i) % swatchesPerRow);
    }
    row += 2;
    // The default swatch spans two columns on row 6, and the stretch below keeps the rows packed
    // at the top.
    layout->addWidget(makeSwatch(QStringLiteral(" 既定値  "), QStringLiteral("reset"), yellow), row, 0, 1, 2);
    layout->setRowStretch(row + 1, 1);
    return page;
}

QWidget* TMultPageDlg::buildAgePage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("時間経過ｻﾝﾌﾟﾙ"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("時間による箱色の変化"), page));
    auto* samples = new QHBoxLayout;
    for (const AgeSample& sample : ageSamples) {
        auto* label = new QLabel(QString::fromUtf16(sample.caption), page);
        label->setMargin(3);
        paintLabel(*label, sample.colour);
        samples->addWidget(label);
    }
    samples->addStretch(1);
    layout->addLayout(samples);
    viewingCountsAsChange_ = new QCheckBox(QStringLiteral("参照でも変化する"), page);
    viewingCountsAsChange_->setObjectName(QStringLiteral("CBsansyo"));
    layout->addWidget(viewingCountsAsChange_);
    layout->addStretch(1);
    return page;
}

QWidget* TMultPageDlg::buildBoxPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("箱の詳細"));
    auto* editorFont = new QPushButton(QStringLiteral("フォント"), page);
    editorFont->setObjectName(QStringLiteral("BByousifont"));
    connect(editorFont, &QPushButton::clicked, this, &TMultPageDlg::editorFontClicked);
    auto* background = new QPushButton(QStringLiteral("背景色"), page);
    background->setObjectName(QStringLiteral("BBhaikeicolor"));
    connect(background, &QPushButton::clicked, this, &TMultPageDlg::backgroundClicked);

    guideLine_ = new QSpinBox(page);
    guideLine_->setObjectName(QStringLiteral("SEguideline"));
    // The guide can be set from 0 to guideLineMaximum.
    guideLine_->setRange(0, guideLineMaximum);
    auto* guideLabel = new QLabel(QStringLiteral("ｶﾞｲﾄﾞ"), page);
    guideLabel->setBuddy(guideLine_);

    words_ = new QPlainTextEdit(page);
    words_->setObjectName(QStringLiteral("MMstrong"));
    words_->setPlainText(QStringLiteral("TOVELA"));
    // Tab moves focus instead of inserting a tab character, and lines do not wrap, so each line
    // shown is one word.
    words_->setTabChangesFocus(true);
    words_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(words_->font());
    // Leaves room for about fourteen 'M' widths and six lines in the editor's font.
    words_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 14, metrics.lineSpacing() * 6);
    auto* wordsLabel = new QLabel(QStringLiteral("強調文字(英数のみ)"), page);
    wordsLabel->setBuddy(words_);

    auto* layout = new QGridLayout(page);
    // Left column: both buttons and the guide on rows 0 to 2, with row 3 stretching; right column:
    // the label on row 0 and the editor across rows 1 to 3.
    layout->addWidget(editorFont, 0, 0);
    layout->addWidget(background, 1, 0);
    auto* guide = new QHBoxLayout;
    guide->addWidget(guideLabel);
    guide->addWidget(guideLine_);
    layout->addLayout(guide, 2, 0);
    layout->setRowStretch(3, 1);
    layout->addWidget(wordsLabel, 0, 1);
    layout->addWidget(words_, 1, 1, 3, 1);
    return page;
}

void TMultPageDlg::build(const DialogOptions& options, const UserColours& userColours)
{
    allFolders_->setChecked(options.allFolders);
    viewingCountsAsChange_->setChecked(options.viewingCountsAsChange);
    trayIcon_->setChecked(options.trayIcon);
    startHidden_->setChecked(options.startHidden);
    guideLine_->setValue(options.guideLine);
    QStringList lines;
    // Stored words are code page 932 bytes, decoded to text, one per line.
    for (const std::string& word : options.words)
        lines << cp932::decode(word);
    words_->setPlainText(lines.isEmpty() ? QStringLiteral("TOVELA") : lines.join(QLatin1Char('\n')));
    // Only as many swatches are painted as both lists have entries for; any further swatch keeps
    // its earlier colour.
    for (std::size_t i = 0; i < userSwatches_.size() && i < userColours.size(); ++i)
        paintSwatch(*userSwatches_[i], userColours[i]);
}

DialogOptions TMultPageDlg::options() const
{
    DialogOptions options;
    options.allFolders = allFolders_->isChecked();
    options.viewingCountsAsChange = viewingCountsAsChange_->isChecked();
    options.trayIcon = trayIcon_->isChecked();
    options.startHidden = startHidden_->isChecked();
    options.guideLine = guideLine_->value();
    QString text = words_->toPlainText();
    // The line end after the last word starts no word of its own.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Empty text gives no words; otherwise each line is one word, empty lines between words
    // included, so "AB\nCD\n" gives "AB" and "CD".
    if (!text.isEmpty()) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            options.words.push_back(cp932::encode(line).bytes);
    }
    return options;
}

int TMultPageDlg::currentPage() const
{
    return pages_->currentIndex();
}

void TMultPageDlg::setCurrentPage(int page)
{
    tabs_->setCurrentIndex(page);
    // The stack follows the index the tab bar ends up with, not the argument, so both agree even
    // when the tab was already current and no currentChanged was emitted.
    pages_->setCurrentIndex(tabs_->currentIndex());
}

QPushButton* TMultPageDlg::swatch(const QString& mark) const
{
    // Rebuilds the caption swatchCaption would give, so "!R" becomes " !R ", or the default
    // caption for an empty mark.
    const QString caption = mark.isEmpty() ? QStringLiteral(" 既定値  ") : QStringLiteral(" %1 ").arg(mark);
    for (QPushButton* swatch : swatches_)
        if (swatch->text() == caption)
            return swatch;
    // Null when no swatch carries that caption.
    return nullptr;
}

} // namespace zadariv
