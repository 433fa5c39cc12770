/*
 * Maps the typed key declarations onto IniFile reads and writes, and builds whole Settings and
 * WindowPlacement records from them. Each readSetting overload hands IniFile the key's own
 * default, except text keys, whose UTF-8 default is turned into code page 932 bytes first.
 * writeSettings and writePlacement route their writes through one IniFile::Batch and call commit
 * only after the last write. The word list is a separate text file read as raw bytes and split
 * into lines, and editorKeywords prefers it to the Keywords value.
 */
#include "store/settings.h"

#include "store/cp932_codec.h"
#include "store/file_names.h"

#include <fstream>
#include <iterator>

namespace zadariv {

namespace {

// Converting the default on each read gives readString a fallback in the same code page 932 bytes
// as a value read from the file.
std::string toBoxText(std::string_view utf8)
{
    return cp932::encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))).bytes;
}

// Used for PlainKey, whose default is the caller's, such as the window's current placement.
std::int32_t readOr(const IniFile& ini, const PlainKey& key, std::int32_t fallback)
{
    return ini.readInteger(key.section, key.name, fallback);
}

void write(IniFile& ini, const PlainKey& key, std::int32_t value) { ini.writeInteger(key.section, key.name, value); }

// Lines ended by CR LF, LF or CR; a last line without an end counts, an empty tail does not.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Tracing "a\r\nb\rc": stop 1 and a CR LF pair give "a", a lone CR gives "b", and "c" has
        // no end, so it is pushed and the loop breaks. "a\n" gives only "a" because the text is
        // then empty, while "a\n\n" gives "a" and "".
        const std::size_t stop = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, stop));
        if (stop == std::string_view::npos)
            break;
        // Checking stop + 1 < size keeps a CR at the very end from being paired with a byte past
        // the text.
        const std::size_t endLength = (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ? 2 : 1;
        text.remove_prefix(stop + endLength);
    }
    return lines;
}

FontSettings readFont(const IniFile& ini, const TextKey& name, const IntegerKey& size, const ColourKey& colour,
                      const IntegerKey& style)
{
    FontSettings font;
    font.name = readSetting(ini, name);
    font.size = readSetting(ini, size);
    font.colour = readSetting(ini, colour);
    font.style = readSetting(ini, style);
    return font;
}

} // namespace

std::int32_t readSetting(const IniFile& ini, const IntegerKey& key)
{
    return ini.readInteger(key.section, key.name, key.fallback);
}

bool readSetting(const IniFile& ini, const BoolKey& key) { return ini.readBool(key.section, key.name, key.fallback); }

Colour readSetting(const IniFile& ini, const ColourKey& key)
{
    return ini.readColour(key.section, key.name, key.fallback);
}

std::string readSetting(const IniFile& ini, const TextKey& key)
{
    return ini.readString(key.section, key.name, toBoxText(key.fallbackUtf8));
}

void writeSetting(IniFile& ini, const IntegerKey& key, std::int32_t value) { ini.writeInteger(key.section, key.name, value); }

void writeSetting(IniFile& ini, const BoolKey& key, bool value) { ini.writeBool(key.section, key.name, value); }

void writeSetting(IniFile& ini, const ColourKey& key, Colour value) { ini.writeColour(key.section, key.name, value); }

void writeSetting(IniFile& ini, const TextKey& key, std::string_view value)
{
    ini.writeString(key.section, key.name, value);
}

std::filesystem::path asFolderPath(const std::filesystem::path& folder)
{
    // Appends '/' only when it is missing: "/data" becomes "/data/", "/data/" stays, and an empty
    // path becomes "/".
    std::string text = folder.native();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

std::filesystem::path defaultMemoPath(const std::filesystem::path& dataRoot)
{
    // The root gets its '/' first, so "/data" and "/data/" both give "/data/memo/".
    return asFolderPath(dataRoot).native() + "memo/";
}

std::filesystem::path readMemoPath(const IniFile& ini, const std::filesystem::path& dataRoot)
{
    // An empty fallback makes a missing key and an empty stored value take the same branch below.
    const std::string value = ini.readString(setting_keys::memoPath.section, setting_keys::memoPath.name, {});
    // An empty folder would put the document box wherever the program was started.
    return value.empty() ? defaultMemoPath(dataRoot) : asFolderPath(value);
}

void writeMemoPath(IniFile& ini, const std::filesystem::path& folder)
{
    // Stored with its trailing '/', the same form readMemoPath returns.
    ini.writeString(setting_keys::memoPath.section, setting_keys::memoPath.name, asFolderPath(folder).native());
}

Settings readSettings(const IniFile& ini, const std::filesystem::path& dataRoot)
{
    using namespace setting_keys;
    Settings settings;
    settings.editorFont = readFont(ini, fontName, fontSize, fontColour, fontStyle);
    settings.editorBackground = readSetting(ini, background);
    settings.gridFont = readFont(ini, gridFontName, gridFontSize, gridFontColour, gridFontStyle);
    settings.allFolders = readSetting(ini, allFolders);
    settings.viewingCountsAsChange = readSetting(ini, viewingCountsAsChange);
    settings.trayIcon = readSetting(ini, trayIcon);
    settings.startHidden = readSetting(ini, startHidden);
    settings.guideLine = readSetting(ini, guideLine);
    settings.keywords = readSetting(ini, keywords);
    settings.memoPath = readMemoPath(ini, dataRoot);
    return settings;
}

void writeSettings(IniFile& ini, const Settings& settings)
{
    using namespace setting_keys;
    // commit is reached only if none of the writes before it throws.
    IniFile::Batch batch(ini);
    writeSetting(ini, fontName, settings.editorFont.name);
    writeSetting(ini, fontSize, settings.editorFont.size);
    writeSetting(ini, fontColour, settings.editorFont.colour);
    writeSetting(ini, fontStyle, settings.editorFont.style);
    writeSetting(ini, gridFontName, settings.gridFont.name);
    writeSetting(ini, gridFontSize, settings.gridFont.size);
    writeSetting(ini, gridFontColour, settings.gridFont.colour);
    writeSetting(ini, gridFontStyle, settings.gridFont.style);
    writeSetting(ini, background, settings.editorBackground);
    writeMemoPath(ini, settings.memoPath);
    writeSetting(ini, allFolders, settings.allFolders);
    writeSetting(ini, viewingCountsAsChange, settings.viewingCountsAsChange);
    writeSetting(ini, trayIcon, settings.trayIcon);
    writeSetting(ini, startHidden, settings.startHidden);
    writeSetting(ini, guideLine, settings.guideLine);
    writeSetting(ini, keywords, settings.keywords);
    batch.commit();
}

WindowPlacement readPlacement(const IniFile& ini, const WindowPlacement& current)
{
    using namespace setting_keys;
    WindowPlacement placement = current;
    // Current values serve as fallbacks, so a missing key leaves that part of the window as it is.
    placement.flags = readOr(ini, placeFlags, current.flags);
    placement.showCmd = readOr(ini, placeShowCmd, current.showCmd);
    placement.minX = readOr(ini, placeMinX, current.minX);
    placement.minY = readOr(ini, placeMinY, current.minY);
    placement.maxX = readOr(ini, placeMaxX, current.maxX);
    placement.maxY = readOr(ini, placeMaxY, current.maxY);
    // Unlike its neighbours, the grid panel height falls back to its declared 100, not to current.
    placement.gridPanelHeight = readSetting(ini, gridPanelHeight);
    // The test uses the showCmd just read from the file: a stored PlaceShowCmd of 3 keeps
    // current's normal rectangle.
    if (!placement.maximised()) {
        placement.normalLeft = readOr(ini, placeNormalLeft, current.normalLeft);
        placement.normalTop = readOr(ini, placeNormalTop, current.normalTop);
        placement.normalRight = readOr(ini, placeNormalRight, current.normalRight);
        placement.normalBottom = readOr(ini, placeNormalBottom, current.normalBottom);
    }
    return placement;
}

void writePlacement(IniFile& ini, const WindowPlacement& placement)
{
    using namespace setting_keys;
    IniFile::Batch batch(ini);
    write(ini, placeFlags, placement.flags);
    write(ini, placeShowCmd, placement.showCmd);
    write(ini, placeMinX, placement.minX);
    write(ini, placeMinY, placement.minY);
    write(ini, placeMaxX, placement.maxX);
    write(ini, placeMaxY, placement.maxY);
    writeSetting(ini, gridPanelHeight, placement.gridPanelHeight);
    // The normal rectangle is written even for a maximised window, though readPlacement skips it
    // then.
    write(ini, placeNormalLeft, placement.normalLeft);
    write(ini, placeNormalTop, placement.normalTop);
    write(ini, placeNormalRight, placement.normalRight);
    write(ini, placeNormalBottom, placement.normalBottom);
    batch.commit();
}

UserColours readUserColours(const IniFile& colourIni)
{
    UserColours colours{};
    // Index i gives the key suffix i + 1, so HaikeiColor1 to HaikeiColor12, each defaulting to the
    // window background colour.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = colourIni.readColour(setting_keys::userColourSection,
                                          std::string(setting_keys::userColourPrefix) + std::to_string(i + 1),
                                          setting_keys::userColourFallback);
    }
    return colours;
}

std::optional<std::vector<std::string>> readWordList(const std::filesystem::path& file)
{
    // writeWordList resolves the name the same way, so both functions reach the same file.
    const std::filesystem::path resolved = resolveInFolder(file.parent_path(), file.filename().string());
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into nullopt instead of an
    // exception.
    if (!std::filesystem::is_regular_file(resolved, error))
        return std::nullopt;
    // Binary mode passes CR LF bytes unchanged to splitLines.
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file gives an empty list, not nullopt, so editorKeywords still prefers it to
    // Keywords.
    return splitLines(text);
}

void writeWordList(const std::filesystem::path& file, const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += word;
        // Ending every word, the last one included, means splitLines reads back exactly these
        // words; no words gives an empty file.
        text += "\r\n";
    }
    writeSettingsFile(resolveInFolder(file.parent_path(), file.filename().string()), text);
}

std::vector<std::string> editorKeywords(const Settings& settings, const std::optional<std::vector<std::string>>& wordList)
{
    // A present word list wins even when empty; otherwise the default Keywords "TOVELA" gives
    // {"TOVELA"}.
    return wordList ? *wordList : splitLines(settings.keywords);
}

} // namespace zadariv
