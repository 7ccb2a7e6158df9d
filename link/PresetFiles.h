#pragma once

#include "Bytes.h"
#include "ParameterImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two kinds of PC file. A preset file (.prs) holds one set of settings:
// the header, image bytes 2..1043 and CR LF. An all-presets file (.unt) holds
// the processor's system block and its 30 user presets as read back.
namespace PresetFiles {

inline constexpr char Header[] = "*****ZANV010****";
inline constexpr std::size_t HeaderSize = 16;

inline constexpr std::size_t PresetBodySize = Layout::PresetBodyEnd - Layout::PresetName;  // 1,042
inline constexpr std::size_t PresetFileSize = HeaderSize + PresetBodySize + 2;             // 1,060

// A record: byte 0 the preset number, bytes 1..1050 the preset's 21 blocks
// (byte 1 is 0xFF when the slot holds a preset), three more bytes; then CR LF.
inline constexpr std::size_t UnitRecordSize = 1054;
inline constexpr std::size_t UnitRecordStride = UnitRecordSize + 2;  // 1,056
inline constexpr std::size_t UnitRecordsAt = HeaderSize + Layout::SystemBlockSize;  // 34
inline constexpr std::size_t UnitFileSize = UnitRecordsAt + Layout::PresetSlots * UnitRecordStride;  // 31,714
// The shortest file the download reader looks at.
inline constexpr std::size_t UnitFileMinSize = 31654;
inline constexpr std::uint8_t UnusedFiller = 0x64;
inline constexpr std::uint8_t UsedMark = 0xFF;

using UnitRecord = std::array<std::uint8_t, UnitRecordSize>;

struct UnitFile {
    std::array<std::uint8_t, Layout::SystemBlockSize> systemBlock{};
    // Record r (0..29) is user preset r + 1.
    std::array<UnitRecord, Layout::PresetSlots> records{};

    static bool IsUsed(const UnitRecord& record) { return record[1] == UsedMark; }
    int UsedCount() const;
};

// The image bytes 2..1043 of an accepted preset file: exactly 1,060 bytes
// with the header; nullopt for anything else. The closing CR LF is not
// checked: the body is all the model takes.
std::optional<Bytes> ReadPresetFile(std::span<const std::uint8_t> file);
// The 1,060 bytes of a preset file for the serialized header and body
// (the 1,058 bytes of LUnitControl::SerializePreset): they and CR LF.
Bytes WritePresetFile(std::span<const std::uint8_t> headerAndBody);

// An all-presets file, checked whole before anything may be sent: at least
// 31,654 bytes with the header; every used record (byte 1 0xFF) carries its
// own number (record r holds r + 1) and all the bytes the download sends
// (1..1050). The tail a shorter file lacks reads as unused filler, and a
// record cut off before its byte 1 is unused. Only the first 31,714 bytes of
// a longer file are looked at; the rest is ignored. The CR LF between records
// is not checked. nullopt when refused.
std::optional<UnitFile> ReadUnitFile(std::span<const std::uint8_t> file);
// The 31,714 bytes of an all-presets file: used slots (usedFlags n != 0) get
// their stored record as it is, the others 0x64 filler.
Bytes WriteUnitFile(std::span<const std::uint8_t, Layout::SystemBlockSize> systemBlock,
                    std::span<const std::uint8_t, Layout::PresetSlots> usedFlags,
                    const std::array<UnitRecord, Layout::PresetSlots>& storedRecords);
// The same for a file as read: its used records as they are, filler for the rest.
Bytes WriteUnitFile(const UnitFile& file);

// The name a writer gives its file: the chosen path's file name (after the
// last '/') up to the first "." followed by the extension all in lower or all
// in upper case, then "." and the extension in lower case. Folders in the
// path are kept as they are; '\\' is an ordinary file-name character here.
std::string WithExtension(std::string_view path, std::string_view extension);

}  // namespace PresetFiles
