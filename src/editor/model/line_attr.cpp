/*
 * Converts a line attribute record to and from its little-endian byte form. The put and get
 * helpers write and read the low byte first, and toBytes and lineAttrFromBytes place each field at
 * the same fixed offset, so reading back what was written gives an equal record over bytes 0-15.
 */
#include "editor/model/line_attr.h"

namespace zadariv {
namespace {

void put16(char* at, std::uint16_t value)
{
    // Low byte first: 0x1234 is stored as 0x34 then 0x12.
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

void put32(char* at, std::uint32_t value)
{
    put16(at, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t get16(const char* at)
{
    // The cast to unsigned char keeps a byte such as 0xFF from being sign-extended where char is
    // signed.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) |
                                      (static_cast<unsigned char>(at[1]) << 8));
}

std::uint32_t get32(const char* at) { return get16(at) | (std::uint32_t{get16(at + 2)} << 16); }

} // namespace

LineAttrBytes toBytes(const LineAttrRecord& record)
{
    // Value-initialised, so bytes 16-19 come out as zero.
    LineAttrBytes bytes{};
    put32(&bytes[0], record.fontColor);
    put32(&bytes[4], record.background);
    // A negative indent survives the round trip: -1 is written as 0xFFFF and read back as -1.
    put16(&bytes[8], static_cast<std::uint16_t>(record.indent));
    put16(&bytes[10], record.reserved);
    put16(&bytes[12], static_cast<std::uint16_t>(record.wrapPos));
    bytes[14] = static_cast<char>(record.style);
    bytes[15] = static_cast<char>(record.repaint);
    return bytes;
}

LineAttrRecord lineAttrFromBytes(const char* bytes)
{
    // Reads bytes 0-15 only, so the caller must provide at least 16 readable bytes.
    LineAttrRecord record;
    record.fontColor = get32(bytes);
    record.background = get32(bytes + 4);
    record.indent = static_cast<std::int16_t>(get16(bytes + 8));
    record.reserved = get16(bytes + 10);
    record.wrapPos = static_cast<std::int16_t>(get16(bytes + 12));
    record.style = static_cast<std::uint8_t>(bytes[14]);
    record.repaint = static_cast<std::uint8_t>(bytes[15]);
    return record;
}

} // namespace zadariv
