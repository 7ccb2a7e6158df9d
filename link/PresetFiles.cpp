/*
 * Converts between whole files held in memory and the records the editor works with; the disk is
 * not touched here. The readers check size and header before they use the contents and return
 * nullopt rather than a partial result. The writers check nothing and only add line ends and
 * filler around what they are given.
 */
#include "PresetFiles.h"

#include <algorithm>
#include <cctype>

namespace PresetFiles {

// The array ends in a NUL that does not belong in a file, hence the extra byte; copies and
// compares stop at HeaderSize.
static_assert(sizeof(Header) == HeaderSize + 1);
static_assert(PresetFileSize == 1060 && UnitFileSize == 31714);

namespace {

bool HasHeader(std::span<const std::uint8_t> file)
{
    return file.size() >= HeaderSize && std::equal(Header, Header + HeaderSize, file.begin());
}

constexpr std::size_t RecordAt(std::size_t r) { return UnitRecordsAt + r * UnitRecordStride; }

// The bytes a download sends of a used record: 1..1050.
constexpr std::size_t SentEnd = 1 + Layout::PresetSize;

}  // namespace

int UnitFile::UsedCount() const
{
    return static_cast<int>(std::count_if(records.begin(), records.end(), IsUsed));
}

std::optional<Bytes> ReadPresetFile(std::span<const std::uint8_t> file)
{
    if (file.size() != PresetFileSize || !HasHeader(file))
        return std::nullopt;
    const auto body = file.subspan(HeaderSize, PresetBodySize);
    return Bytes(body.begin(), body.end());
}

// The caller's bytes must already start with the header; neither that nor their length is checked
// here.
Bytes WritePresetFile(std::span<const std::uint8_t> headerAndBody)
{
    Bytes out(headerAndBody.begin(), headerAndBody.end());
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
}

std::optional<UnitFile> ReadUnitFile(std::span<const std::uint8_t> file)
{
    if (file.size() < UnitFileMinSize || !HasHeader(file))
        return std::nullopt;
    // Whatever follows a complete file is not ours to judge.
    file = file.first(std::min(file.size(), UnitFileSize));

    UnitFile out;
    std::copy_n(file.begin() + HeaderSize, out.systemBlock.size(), out.systemBlock.begin());
    for (std::size_t r = 0; r < out.records.size(); ++r) {
        UnitRecord& record = out.records[r];
        // Filler goes in first, so the bytes a short file lacks read as 0x64 and not as the zeros
        // the record was created with.
        record.fill(UnusedFiller);
        const std::size_t at = RecordAt(r);
        // A record cut off before its mark byte holds no preset.
        if (at + 1 >= file.size())
            continue;
        // In a file of the minimum 31,654 bytes the last record starts at 30,658 and has 996 bytes
        // present: accepted while unused, refused when marked used, since 1,051 are needed.
        const std::size_t present = std::min(UnitRecordSize, file.size() - at);
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), present, record.begin());
        if (!UnitFile::IsUsed(record))
            continue;
        // A used record must be sent whole and to its own slot: the download
        // addresses the processor by the number byte.
        if (present < SentEnd || record[0] != static_cast<std::size_t>(r + 1))
            return std::nullopt;
    }
    return out;
}

Bytes WriteUnitFile(std::span<const std::uint8_t, Layout::SystemBlockSize> systemBlock,
                    std::span<const std::uint8_t, Layout::PresetSlots> usedFlags,
                    const std::array<UnitRecord, Layout::PresetSlots>& storedRecords)
{
    Bytes out;
    out.reserve(UnitFileSize);
    out.insert(out.end(), Header, Header + HeaderSize);
    out.insert(out.end(), systemBlock.begin(), systemBlock.end());
    for (std::size_t r = 0; r < storedRecords.size(); ++r) {
        // The flag decides, not the record's own mark byte. Each slot takes 1,056 bytes either
        // way, so the offsets of later records do not shift.
        if (usedFlags[r] != 0)
            out.insert(out.end(), storedRecords[r].begin(), storedRecords[r].end());
        else
            out.insert(out.end(), UnitRecordSize, UnusedFiller);
        out.push_back(0x0D);
        out.push_back(0x0A);
    }
    return out;
}

Bytes WriteUnitFile(const UnitFile& file)
{
    std::array<std::uint8_t, Layout::PresetSlots> used{};
    // The flags are rebuilt from the mark bytes, so leftover content of unused records turns into
    // filler when a file is read and written again.
    std::transform(file.records.begin(), file.records.end(), used.begin(),
                   [](const UnitRecord& record) { return UnitFile::IsUsed(record) ? 1 : 0; });
    return WriteUnitFile(file.systemBlock, used, file.records);
}

// With extension prs, /a.prs/My.Set.PRS.bak becomes /a.prs/My.Set.prs: the search starts after the
// last slash, .Set does not match, .PRS does and the rest is dropped. Mixed case is no match, so
// x.Prs becomes x.Prs.prs.
std::string WithExtension(std::string_view path, std::string_view extension)
{
    std::string lower(extension), upper(extension);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t end = path.size();
    for (std::size_t i = nameAt; i < path.size(); ++i) {
        if (path[i] != '.')
            continue;
        const std::string_view after = path.substr(i + 1, extension.size());
        // An empty extension would match at the first dot, so it is excluded and the name is kept
        // whole.
        if (!extension.empty() && (after == lower || after == upper)) {
            end = i;
            break;
        }
    }
    std::string out(path.substr(0, end));
    out += '.';
    out += lower;
    return out;
}

}  // namespace PresetFiles
