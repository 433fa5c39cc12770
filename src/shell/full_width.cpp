#include "shell/full_width.h"

#include "store/cp932.h"

namespace zadariv {

namespace {

// Half-width for the trail bytes of the two lead bytes that hold the whole table; 0 for
// a character that is not in it.
struct HalfWidthLookup {
    std::array<std::array<char, 256>, 2> byTrail{};

    HalfWidthLookup()
    {
        for (std::size_t k = 0; k < fullWidthCount; ++k) {
            const std::uint16_t code = fullWidthTable()[k];
            byTrail[(code >> 8) - 0x81][code & 0xFF] = static_cast<char>(32 + k);
        }
    }
};

} // namespace

const std::array<std::uint16_t, fullWidthCount>& fullWidthTable()
{
    // In ASCII order: the ideographic space, the signs, the digits, the capitals, the
    // signs, the small letters, the signs. The double quote and the apostrophe are the
    // closing quotation marks, the backslash is the yen sign, the tilde the overline.
    static constexpr std::array<std::uint16_t, fullWidthCount> table{
        0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // 　！”＃＄％＆’
        0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // （）＊＋，－．／
        0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, // ０ to ７
        0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // ８９：；＜＝＞？
        0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, // ＠ＡＢＣＤＥＦＧ
        0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, // ＨＩＪＫＬＭＮＯ
        0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, // ＰＱＲＳＴＵＶＷ
        0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, // ＸＹＺ［￥］＾＿
        0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, // ｀ａｂｃｄｅｆｇ
        0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, // ｈｉｊｋｌｍｎｏ
        0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, // ｐｑｒｓｔｕｖｗ
        0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,         // ｘｙｚ｛｜｝￣
    };
    return table;
}

std::string toHalfWidth(std::string_view text)
{
    static const HalfWidthLookup lookup;
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        const std::size_t length = cp932::characterLength(text, index);
        if (length == 2) {
            const auto lead = static_cast<unsigned char>(text[index]);
            const auto trail = static_cast<unsigned char>(text[index + 1]);
            const char ascii = (lead == 0x81 || lead == 0x82) ? lookup.byTrail[lead - 0x81][trail] : 0;
            if (ascii != 0)
                result += ascii;
            else
                result.append(text.substr(index, 2));
        } else {
            result += text[index];
        }
        index += length;
    }
    return result;
}

} // namespace zadariv
