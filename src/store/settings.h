#pragma once
// The program's settings files in the data root: zadariv.ini (fonts, colours, options,
// the document box folder, the main window's placement), color.ini (twelve user
// colours, read only) and tbstrong.txt (the highlighted words). Every key is declared
// once here with its type and default.

#include "store/colour.h"
#include "store/ini_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

inline constexpr std::string_view settingsFileName = "zadariv.ini";
inline constexpr std::string_view userColourFileName = "color.ini";
inline constexpr std::string_view wordListFileName = "tbstrong.txt";

struct IntegerKey {
    std::string_view section;
    std::string_view name;
    std::int32_t fallback;
};
struct BoolKey {
    std::string_view section;
    std::string_view name;
    bool fallback;
};
struct ColourKey {
    std::string_view section;
    std::string_view name;
    Colour fallback;
};
// Text values are code page 932 bytes; the default is written here in UTF-8 and
// converted when used.
struct TextKey {
    std::string_view section;
    std::string_view name;
    std::string_view fallbackUtf8;
};
// A key whose default is decided by the caller (the window's current placement, the
// data root).
struct PlainKey {
    std::string_view section;
    std::string_view name;
};

namespace setting_keys {
inline constexpr TextKey fontName{"Font", "Name", "ＭＳ 明朝"};
inline constexpr IntegerKey fontSize{"Font", "Size", 12};
inline constexpr ColourKey fontColour{"Font", "Color", colours::windowText};
inline constexpr IntegerKey fontStyle{"Font", "Style", 0};
inline constexpr TextKey gridFontName{"Font", "MName", "ＭＳ ゴシック"};
inline constexpr IntegerKey gridFontSize{"Font", "MSize", 10};
inline constexpr ColourKey gridFontColour{"Font", "MColor", colours::windowText};
inline constexpr IntegerKey gridFontStyle{"Font", "MStyle", 0};

inline constexpr ColourKey background{"SG", "HaikeiColor", colours::white};
inline constexpr BoolKey allFolders{"SG", "AllFld", false};
inline constexpr BoolKey viewingCountsAsChange{"SG", "sansyo", false};
inline constexpr BoolKey trayIcon{"SG", "TTray", true};
inline constexpr BoolKey startHidden{"SG", "Icon", false};
inline constexpr IntegerKey guideLine{"SG", "GuideLine", 38};
inline constexpr TextKey keywords{"SG", "Keywords", "TOVELA"};
// Path bytes; the default is <data root>memo/.
inline constexpr PlainKey memoPath{"SG", "memopath"};

// Window placement, section named after the main window's class.
inline constexpr std::string_view placementSection = "TForm1";
inline constexpr PlainKey placeFlags{placementSection, "PlaceFlags"};
inline constexpr PlainKey placeShowCmd{placementSection, "PlaceShowCmd"};
inline constexpr PlainKey placeMinX{placementSection, "PlaceMinPos.X"};
inline constexpr PlainKey placeMinY{placementSection, "PlaceMinPos.Y"};
inline constexpr PlainKey placeMaxX{placementSection, "PlaceMaxPos.X"};
inline constexpr PlainKey placeMaxY{placementSection, "PlaceMaxPos.Y"};
inline constexpr IntegerKey gridPanelHeight{placementSection, "MTRXHeight", 100};
inline constexpr PlainKey placeNormalLeft{placementSection, "PlaceNormalPos.Left"};
inline constexpr PlainKey placeNormalTop{placementSection, "PlaceNormalPos.Top"};
inline constexpr PlainKey placeNormalRight{placementSection, "PlaceNormalPos.Right"};
inline constexpr PlainKey placeNormalBottom{placementSection, "PlaceNormalPos.Bottom"};

// color.ini: HaikeiColor1 to HaikeiColor12 in this section.
inline constexpr std::string_view userColourSection = "SG";
inline constexpr std::string_view userColourPrefix = "HaikeiColor";
inline constexpr Colour userColourFallback = colours::windowBackground;
} // namespace setting_keys

std::int32_t readSetting(const IniFile& ini, const IntegerKey& key);
bool readSetting(const IniFile& ini, const BoolKey& key);
Colour readSetting(const IniFile& ini, const ColourKey& key);
std::string readSetting(const IniFile& ini, const TextKey& key);
void writeSetting(IniFile& ini, const IntegerKey& key, std::int32_t value);
void writeSetting(IniFile& ini, const BoolKey& key, bool value);
void writeSetting(IniFile& ini, const ColourKey& key, Colour value);
void writeSetting(IniFile& ini, const TextKey& key, std::string_view value);

// A folder path as the settings keep it: ending in '/'.
std::filesystem::path asFolderPath(const std::filesystem::path& folder);
std::filesystem::path defaultMemoPath(const std::filesystem::path& dataRoot);

struct FontSettings {
    std::string name;  // code page 932 bytes
    std::int32_t size = 0;
    Colour colour = 0;
    std::int32_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
};

// The Font and SG sections of zadariv.ini.
struct Settings {
    FontSettings editorFont;
    Colour editorBackground = 0;
    FontSettings gridFont;
    bool allFolders = false;
    bool viewingCountsAsChange = false;
    bool trayIcon = false;
    bool startHidden = false;
    std::int32_t guideLine = 0;  // 0 or less: no guide line
    std::string keywords;         // code page 932 bytes, as read (trimmed)
    std::filesystem::path memoPath;  // the document box folder, ending in '/'
};

// Missing keys, and values that do not parse, give the declared defaults; memopath
// defaults to <dataRoot>memo/, also when it is empty.
Settings readSettings(const IniFile& ini, const std::filesystem::path& dataRoot);
// The close-time write, stored with one file replacement. Throws FileError.
void writeSettings(IniFile& ini, const Settings& settings);
// The document box switch writes only this key (at once).
std::filesystem::path readMemoPath(const IniFile& ini, const std::filesystem::path& dataRoot);
void writeMemoPath(IniFile& ini, const std::filesystem::path& folder);

// The main window's placement in plain numbers; the window code converts.
struct WindowPlacement {
    static constexpr std::int32_t showMaximised = 3;

    std::int32_t flags = 0;
    std::int32_t showCmd = 1;
    std::int32_t minX = -1;
    std::int32_t minY = -1;
    std::int32_t maxX = -1;
    std::int32_t maxY = -1;
    std::int32_t gridPanelHeight = 100;  // MTRXHeight: height of the grid panel
    std::int32_t normalLeft = 0;
    std::int32_t normalTop = 0;
    std::int32_t normalRight = 0;
    std::int32_t normalBottom = 0;

    bool maximised() const { return showCmd == showMaximised; }
};

// current supplies the defaults (except MTRXHeight, whose default is 100); the normal
// rectangle is read only when the placement read is not maximised.
WindowPlacement readPlacement(const IniFile& ini, const WindowPlacement& current);
// Stored with one file replacement. Throws FileError.
void writePlacement(IniFile& ini, const WindowPlacement& placement);

using UserColours = std::array<Colour, 12>;
// color.ini, HaikeiColor1 to HaikeiColor12. The program never writes this file.
UserColours readUserColours(const IniFile& colourIni);

// tbstrong.txt: one word per line (CR LF, LF or CR). Nothing when the file is missing.
std::optional<std::vector<std::string>> readWordList(const std::filesystem::path& file);
// Every word followed by CR LF. Throws FileError "<path> に書き込めません".
void writeWordList(const std::filesystem::path& file, const std::vector<std::string>& words);
// The editor's keyword list: the word list when tbstrong.txt exists, else the lines of
// the Keywords value.
std::vector<std::string> editorKeywords(const Settings& settings, const std::optional<std::vector<std::string>>& wordList);

} // namespace zadariv
