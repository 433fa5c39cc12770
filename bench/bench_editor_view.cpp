// The editor widget's frame budget: painting a full view of 200 x 60 cells of mixed
// Japanese and Latin text with marks and keywords, scrolling one row, and typing one
// character into a 1 MB paragraph (generated or real prose) from the key event to the
// painted frame.
//
// With --screenshot=<file.png> it renders the widget with marks, ruler, keywords and a
// selection into that file instead of running the benchmarks.

#include "bench_texts.h"
#include "editor/view/af_edit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace zadariv;
using namespace zadariv::bench;

// Paragraphs of Japanese prose with Latin words, a keyword, tabs, full-width spaces
// and dependence characters: every kind of run the painter makes.
std::string mixedText(int paragraphs)
{
    const std::string pieces[] = {
        sjis(QStringLiteral("　吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。TOVELA の会議は①から⑩まで、"
                            "ｶﾀｶﾅ も混ぜて\tタブの後にも続く。The quick brown fox jumps over the lazy dog.\r")),
        sjis(QStringLiteral("「何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。」tovela keyword "
                            "12345 and more Latin words to wrap past the margin of seventy-six cells.\r")),
    };
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += pieces[i % 2];
    return text;
}

// A window the size of a large monitor: a top-level window would be held to the size of
// the offscreen screen, a child is not.
// Made on first use and closed before the application object goes, which a static
// widget would outlive.
std::unique_ptr<QWidget>& hostWindow()
{
    static std::unique_ptr<QWidget> window;
    return window;
}

QWidget& host()
{
    if (!hostWindow())
        hostWindow() = std::make_unique<QWidget>();
    return *hostWindow();
}

std::unique_ptr<TAFEdit> makeEditor(int columns, int rows)
{
    auto edit = std::make_unique<TAFEdit>(nullptr, &host());
    edit->applyMainWindowSettings();
    edit->setViewOpt(edit->ViewOpt() | voRowNum);
    edit->setDefWrapPos(columns - 10);
    const CellMetrics& m = edit->metrics();
    edit->resize(m.textLeft + columns * m.cellWidth + 40, m.textTop + rows * m.rowHeight + 4);
    host().show();
    edit->show();
    QApplication::processEvents();
    return edit;
}

// Loads text and lets one edit cut it into display lines, as a box is after typing.
void loadAndCut(TAFEdit& edit, const std::string& text)
{
    edit.setText(text);
    for (int row = 0; row < edit.LineCount() - 1; ++row)
        edit.model().ReflowLine(row);
    edit.model().setCaret({0, 0});
}

void BM_PaintFullView(benchmark::State& state)
{
    auto edit = makeEditor(200, 60);
    loadAndCut(*edit, mixedText(80));
    QImage image(edit->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        edit->paintView(painter, image.rect());
    }
    state.counters["rows"] = edit->metrics().visibleRows();
    state.counters["columns"] = edit->metrics().visibleColumns();
}
BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State& state)
{
    auto edit = makeEditor(200, 60);
    loadAndCut(*edit, mixedText(400));
    QImage image(edit->viewport()->size(), QImage::Format_RGB32);
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % 100;
        edit->scrollToRow(top);
        QPainter painter(&image);
        edit->paintView(painter, image.rect());
    }
}
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMillisecond);

// Counts what the widget really paints, so a typing figure cannot pass for a frame
// that was never drawn.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 paintedPixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                paintedPixels += static_cast<qint64>(rect.width()) * rect.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

// A key typed into a 1 MB paragraph, from the key event to the finished paint of every
// row it changed: the event goes to the widget as the window system delivers it, and
// the paint is the one the event loop then runs into the window's backing store. The
// editor is a top-level window of 120 × 32 cells, about what the main window gives it
// on a 1600 × 1000 desktop.
void typeIntoParagraph(benchmark::State& state, double where)
{
    const TextKind kind = kindArg(state, 0);
    auto edit = std::make_unique<TAFEdit>();
    edit->applyMainWindowSettings();
    edit->setDefWrapPos(76);
    const CellMetrics& m = edit->metrics();
    edit->resize(m.textLeft + 120 * m.cellWidth + 40, m.textTop + 32 * m.rowHeight + 4);
    edit->show();
    QApplication::processEvents();
    // One paragraph of about 1 MB, cut into display lines by a first edit.
    edit->setText(paragraphOf(kind, kMegabyte));
    edit->model().InsertText("x");
    const int row = static_cast<int>(where * (edit->LineCount() - 1));
    edit->model().setCaret({4, row});
    edit->scrollToRow(std::max(0, row - 10));
    QApplication::processEvents();
    PaintCounter counter;
    edit->viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(edit.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(edit.get(), &release);
        QApplication::processEvents();
    }
    edit->viewport()->removeEventFilter(&counter);
    if (counter.paints < state.iterations()) {
        state.SkipWithError("a key went without a paint");
        return;
    }
    const QSize view = edit->viewport()->size();
    state.counters["lines"] = edit->LineCount();
    state.counters["view_px"] = view.width() * 10000 + view.height();
    state.counters["painted_share"] = static_cast<double>(counter.paintedPixels)
        / (static_cast<double>(state.iterations()) * view.width() * view.height());
    state.SetLabel(kindName(kind));
}

void BM_TypeAtParagraphStart(benchmark::State& state) { typeIntoParagraph(state, 0.0); }
BENCHMARK(BM_TypeAtParagraphStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TypeAtParagraphEnd(benchmark::State& state) { typeIntoParagraph(state, 1.0); }
BENCHMARK(BM_TypeAtParagraphEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same insertion into the model alone, without the widget: what the re-cut of the
// paragraph's following lines costs by itself.
void BM_ModelInsertAtParagraphStart(benchmark::State& state)
{
    EditorModel model;
    model.setOptions(kMainWindowOptions);
    model.setDefWrapPos(90);
    std::string paragraph;
    const std::string piece = sjis(QStringLiteral("日本語の文章と Latin words が混ざった段落。"));
    while (paragraph.size() < 1000000)
        paragraph += piece;
    model.setText(paragraph);
    model.InsertText("x");
    model.setCaret({4, 0});
    for (auto _ : state)
        model.InsertText("a");
    state.counters["lines"] = model.LineCount();
}
BENCHMARK(BM_ModelInsertAtParagraphStart)->Unit(benchmark::kMillisecond);

int screenshot(const char* file)
{
    auto edit = std::make_unique<TAFEdit>();
    edit->applyMainWindowSettings();
    edit->setViewOpt(edit->ViewOpt() | voRowNum);
    edit->setDefWrapPos(68);
    edit->resize(edit->metrics().textLeft + 80 * edit->metrics().cellWidth + 20, 16 * edit->metrics().rowHeight);
    edit->setViewOpt(edit->ViewOpt() | voFoldMark);
    edit->setText(sjis(QStringLiteral(
        "　吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー"
        "泣いていた事だけは記憶している。\r"
        "TOVELA の議事録\t第①回から第⑩回まで（ｶﾀｶﾅ 混じり）\r"
        "\t字下げした行と tovela の小文字、TOVELAS は語の一部なので強調しない。\r"
        "\r"
        "Latin text wraps by words: the quick brown fox jumps over the lazy dog again and again.\r"
        "「括弧」や、句読点。は行頭に来ない。")));
    TAFEdit& e = *edit;
    for (int row = 0; row < e.LineCount() - 1; ++row)
        e.model().ReflowLine(row);
    int indented = 0;
    while (indented < e.LineCount() - 1 && e.GetLine(indented).find('\t') != 0)
        ++indented;
    e.model().LineAttr(indented).indent = 4;
    e.model().ReflowLine(indented);
    // A stream selection from the middle of the first paragraph into the keyword line.
    e.model().selection().SetAnchorB({24, 1});
    e.model().selection().SetAnchorA({10, 3});
    e.model().setCaret({10, 3});
    e.show();
    QApplication::setActiveWindow(&e);
    e.setFocus();
    QApplication::processEvents();
    const QPixmap pixmap = e.grab();
    return pixmap.save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return screenshot(argv[i] + 13);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hostWindow().reset();
    return 0;
}
