// The editor's text loader on any bytes, in the load modes boxes, imports and the
// native format use, with wrap columns down to 1 and any tab size. What is checked
// besides "no fault":
// - saving what was loaded gives the same bytes back when the text is in the editor's
//   own form (CR LF line ends, no NUL), and a second round trip changes nothing in any
//   case;
// - re-cutting lines at the wrap column only moves soft line ends: the text is the text
//   the plain load gives;
// - expanded tabs leave no tab; leading tabs made into an indent come back as the same
//   tabs when the indent fits.
#include "fuzz_support.h"

#include "editor/model/editor_model.h"

#include <sstream>

namespace {

using namespace zadariv;

constexpr int modes[] = {0, lmNative, lmExpandTabs, lmTabsToIndent, lmReflow, lmReflow | lmTabsToIndent,
                         lmReflow | lmExpandTabs};

struct Setting {
    int mode;
    int wrap;
    int tabSize;
};

void load(EditorModel& model, const Setting& setting, std::string_view bytes, int mode)
{
    model.setOptions(kMainWindowOptions);
    model.setDefWrapPos(setting.wrap);
    model.setTabSize(setting.tabSize);
    std::istringstream in{std::string(bytes)};
    model.LoadFromStream(in, mode);
    FUZZ_CHECK(model.LineCount() >= 1);
    FUZZ_CHECK(!model.Edited());
    for (int row = 0; row < model.LineCount(); ++row)
        FUZZ_CHECK(model.GetLine(row).find('\n') == std::string::npos);
}

// Lines ended by CR LF only, no NUL, no line longer than the reader's window.
bool inEditorForm(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r')
                return false;
            lineStart = i + 1;
        }
        if (i - lineStart > 60000)
            return false;
    }
    return true;
}

int leadingTabs(std::string_view line)
{
    std::size_t tabs = 0;
    while (tabs + 1 < line.size() && line[tabs] == '\t')
        ++tabs;
    return static_cast<int>(tabs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::uint8_t wrapByte = input.byte();
    Setting setting;
    setting.mode = modes[input.byte() % std::size(modes)];
    // Narrow columns are where the line-break rules run out of room.
    setting.wrap = wrapByte < 128 ? 1 + wrapByte % 12 : 1 + wrapByte;
    setting.tabSize = 1 + input.byte() % 8;
    const std::string_view text = input.rest();

    EditorModel model;
    load(model, setting, text, setting.mode);
    EditorModel plain;
    load(plain, setting, text, 0);

    if (setting.mode == 0) {
        const std::string saved = model.saveToString(0);
        if (inEditorForm(text))
            FUZZ_CHECK(saved == text);
        EditorModel again;
        load(again, setting, saved, 0);
        FUZZ_CHECK(again.saveToString(0) == saved);
    }
    if (setting.mode & lmReflow) {
        EditorModel uncut;
        load(uncut, setting, text, setting.mode & ~lmReflow);
        FUZZ_CHECK(model.Text() == uncut.Text());
    }
    if (setting.mode & lmExpandTabs) {
        for (int row = 0; row < model.LineCount(); ++row)
            FUZZ_CHECK(model.GetLine(row).find('\t') == std::string::npos);
    }
    if (setting.mode == lmTabsToIndent) {
        bool indentsFit = true;
        for (int row = 0; row < plain.LineCount(); ++row)
            indentsFit = indentsFit && leadingTabs(plain.GetLine(row)) * setting.tabSize <= setting.wrap - 8;
        // The empty last line takes the indent of the line before it, so the indent
        // written for it is the only difference allowed.
        if (indentsFit) {
            const std::string withTabs = model.saveToString(smIndentAsTabs);
            const std::string original = plain.saveToString(0);
            FUZZ_CHECK(withTabs.compare(0, original.size(), original) == 0);
            FUZZ_CHECK(withTabs.find_first_not_of('\t', original.size()) == std::string::npos);
        }
    }
    if (setting.mode == lmNative) {
        const std::string saved = model.saveToString(smNative);
        EditorModel again;
        load(again, setting, saved, lmNative);
        FUZZ_CHECK(again.saveToString(smNative) == saved);
    }
    return 0;
}
