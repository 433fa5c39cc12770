// The editor's own file format with any header, line count, attribute offset and
// records: reading never goes past the data, a line never holds a line feed, and a file
// the editor wrote from whatever it read is read back as the same file.
#include "fuzz_support.h"

#include "editor/model/editor_model.h"
#include "editor/model/native_format.h"

#include <sstream>

namespace {

using namespace zadariv;

std::string roundTrip(std::string_view bytes, int wrap)
{
    EditorModel model;
    model.setOptions(kMainWindowOptions);
    model.setDefWrapPos(wrap);
    std::istringstream in{std::string(bytes)};
    model.LoadFromStream(in, lmNative);
    FUZZ_CHECK(model.LineCount() >= 1);
    return model.saveToString(smNative);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const int wrap = 1 + input.byte();
    const std::string_view file = input.rest();

    int widest = 0;
    const std::vector<StoredLine> lines = readNative(file, widest);
    FUZZ_CHECK(widest >= 0);
    std::size_t textBytes = 0;
    for (const StoredLine& line : lines) {
        FUZZ_CHECK(line.text.find('\n') == std::string::npos);
        textBytes += line.text.size();
    }
    FUZZ_CHECK(textBytes <= file.size());

    const std::string written = roundTrip(file, wrap);
    FUZZ_CHECK(written.size() >= kNativeHeaderSize);
    FUZZ_CHECK(roundTrip(written, wrap) == written);
    return 0;
}
