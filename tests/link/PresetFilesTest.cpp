/*
 * Pins down the byte layout of the preset file and the all-presets file, what the readers accept,
 * and how a path gets its extension. The golden builders assemble expected files from byte
 * patterns, and the round-trip tests read them, write them back and compare. Upload feeds a model
 * the same data in blocks, so that the model's own output can be held against the same golden
 * file. FileCases derives damaged, short and overlong files from the golden ones with Cut and
 * With.
 */
#include "LUnitControl.h"
#include "PresetFiles.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every offset and size below is written out here, never taken from the
// library, so that a wrong constant there shows up as a wrong file.
const Bytes Header{'*', '*', '*', '*', '*', 'Z', 'A', 'N', 'V', '0', '1', '0', '*', '*', '*', '*'};

// Preset file: header 0..15, image bytes 2..1043 at 16..1057, CR LF at 1058.
Bytes PresetBody()
{
    Bytes body(1042);
    // As 11 is odd, the pattern runs through all 256 values before it repeats, so a body shifted
    // by a few bytes cannot match. Byte 0 is 7, byte 1 is 18, and byte 23 wraps from 260 to 4.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<std::uint8_t>((i * 11 + 7) & 0xFF);
    return body;
}

Bytes GoldenPreset()
{
    // 16 header bytes, 1,042 of body and 2 for the line end make 1,060, so none of the initial
    // zeros is left over as padding.
    Bytes file(1060, 0);
    std::copy(Header.begin(), Header.end(), file.begin());
    const Bytes body = PresetBody();
    std::copy(body.begin(), body.end(), file.begin() + 16);
    file[1058] = 0x0D;
    file[1059] = 0x0A;
    return file;
}

// All-presets file: header 0..15, system block 16..33, record r (0..29) at
// 34 + 1056 r for 1,054 bytes and CR LF after it; 31,714 bytes in all.
constexpr std::size_t RecordAt(std::size_t r) { return 34 + 1056 * r; }

// The first and last of the eighteen bytes differ from the rest, so a block copied one byte early
// or late shows up.
const Bytes SystemBlock{0x5A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xA5};
// Record bytes 1051..1053: the EQ-bypass words of the last full read.
const Bytes RecordTail{0x0F, 0x00, 0xFF};

// Mixing in the slot gives two presets different bytes at the same index: slots 2 and 7 are 5 * 31
// = 155 apart, modulo 256. A preset stored in the wrong record is therefore noticed.
std::uint8_t PresetByte(std::size_t slot, std::size_t i) { return static_cast<std::uint8_t>((i * 7 + slot * 31) & 0xFF); }

// Bytes 1..1050 of user preset `slot` as the processor sends them: byte 1 of
// the record (the preset's first byte) is 0xFF.
Bytes PresetBytes(std::size_t slot)
{
    Bytes p(1050);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = PresetByte(slot, i);
    // This byte marks the record as used. With 0xFE in its place ReadUnitFile still takes the file
    // but counts one preset fewer.
    p[0] = 0xFF;
    return p;
}

// Slots are numbered from 1 and must lie in 1..30, or the writes below miss the records. Whatever
// is not overwritten stays 0x64, the filler of an unused record.
Bytes GoldenUnit(const std::vector<std::size_t>& usedSlots)
{
    Bytes file(31714, 0x64);
    std::copy(Header.begin(), Header.end(), file.begin());
    std::copy(SystemBlock.begin(), SystemBlock.end(), file.begin() + 16);
    // Unused records have a line end too, so CR LF is written for all 30 records.
    for (std::size_t r = 0; r < 30; ++r) {
        file[RecordAt(r) + 1054] = 0x0D;
        file[RecordAt(r) + 1055] = 0x0A;
    }
    for (std::size_t slot : usedSlots) {
        // Slot 2 is record 1, at 34 + 1056 = 1090. The slot number takes byte 0, the preset bytes
        // 1 to 1050 and the tail bytes 1051 to 1053, which makes 1,054.
        const std::size_t at = RecordAt(slot - 1);
        file[at] = static_cast<std::uint8_t>(slot);
        const Bytes p = PresetBytes(slot);
        std::copy(p.begin(), p.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1));
        std::copy(RecordTail.begin(), RecordTail.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1051));
    }
    return file;
}

// Slot 30 owns the last record, so cutting the end of this file damages a used record; a file with
// only slots 2 and 7 loses filler instead.
const std::vector<std::size_t> UsedSlots{2, 7, 30};

// Meant for shortening: a size above the current length would append zeros.
Bytes Cut(Bytes b, std::size_t size)
{
    b.resize(size);
    return b;
}

// Works on its own copy, so calls can be nested. The index is not checked and must lie inside the
// file.
Bytes With(Bytes b, std::size_t at, std::uint8_t value)
{
    b[at] = value;
    return b;
}

// The model after an upload of `slots` from a processor holding GoldenUnit(slots).
void Upload(LUnitControl& model, const std::vector<std::size_t>& slots)
{
    // The braces make one byte of value 21, the block number, not 21 bytes; resize then adds 50
    // data bytes. The slot blocks below carry only record bytes 1 to 1050, so the three tail bytes
    // reach the model through this block and are expected in every used record.
    Bytes last{21};
    last.resize(51, 0);
    std::copy(RecordTail.begin(), RecordTail.end(), last.begin() + 1);
    model.ReceiveCurrentBlock(last);

    Bytes flags(30, 0);
    for (std::size_t slot : slots)
        flags[slot - 1] = 0xFF;
    model.SetPresetUsedFlags(flags);
    model.SetSystemBlock(SystemBlock);
    for (std::size_t slot : slots) {
        const Bytes p = PresetBytes(slot);
        // 21 blocks of 50 bytes make up the 1,050. Each payload is the block number and its data,
        // so block 20 carries p[1000] to p[1049].
        for (std::size_t b = 0; b < 21; ++b) {
            Bytes payload{static_cast<std::uint8_t>(b)};
            payload.insert(payload.end(), p.begin() + static_cast<std::ptrdiff_t>(50 * b),
                           p.begin() + static_cast<std::ptrdiff_t>(50 * b + 50));
            model.ReceiveSlotBlock(static_cast<int>(slot), payload);
        }
    }
}

// ---- preset file -----------------------------------------------------------

TEST(PresetFiles, PresetFileRoundTrip)
{
    const Bytes golden = GoldenPreset();
    const std::optional<Bytes> body = PresetFiles::ReadPresetFile(golden);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, PresetBody());

    // ReadPresetFile returns the body alone, while WritePresetFile expects header and body, 1,058
    // bytes, and adds the line end itself. The header must therefore be put back first.
    Bytes headerAndBody = Header;
    headerAndBody.insert(headerAndBody.end(), body->begin(), body->end());
    EXPECT_EQ(PresetFiles::WritePresetFile(headerAndBody), golden);

    RecordingHost host;
    LUnitControl model(host);
    // The body is a pattern rather than sensible settings, so the comparison below also shows that
    // loading and serializing alter no byte.
    ASSERT_TRUE(model.LoadPreset(*body));
    EXPECT_EQ(PresetFiles::WritePresetFile(model.SerializePreset()), golden);
}

TEST(PresetFiles, DefaultImagePresetFile)
{
    RecordingHost host;
    const LUnitControl model(host);
    const Bytes file = PresetFiles::WritePresetFile(model.SerializePreset());
    ASSERT_EQ(file.size(), 1060u);
    // 16 header bytes and 14 + 8 + 8 + 6 bytes of image, 52 in all. Words have their low byte
    // first, so 120, 0 stands for 120.
    const Bytes start{
        '*', '*', '*', '*', '*', 'Z', 'A', 'N', 'V', '0', '1', '0', '*', '*', '*', '*',  // header
        'D', 'e', 'f', 'a', 'u', 'l', 't', ' ', 'P', 'r', 'e', 's', 'e', 't',            // preset name
        'I', 'n', 'A', 0, 0, 0, 0, 0,                                                    // InA's name
        0, 0, 99, 0, 99, 0, 0, 0,                                                        // its gate
        120, 0, 41, 0, 35, 0,                                                            // its first PEQ band
    };
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
    // The last output PEQ bypass word, then the record end.
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0, 0, 0x0D, 0x0A}));
}

// ---- all-presets file ------------------------------------------------------

TEST(PresetFiles, UnitFileRoundTrip)
{
    const Bytes golden = GoldenUnit(UsedSlots);
    const std::optional<PresetFiles::UnitFile> file = PresetFiles::ReadUnitFile(golden);
    ASSERT_TRUE(file);
    EXPECT_EQ(Bytes(file->systemBlock.begin(), file->systemBlock.end()), SystemBlock);
    EXPECT_EQ(file->UsedCount(), 3);
    // A record as read has 1,054 bytes and no CR LF; the writer puts the line ends back.
    for (std::size_t r = 0; r < 30; ++r)
        EXPECT_EQ(Bytes(file->records[r].begin(), file->records[r].end()),
                  Bytes(golden.begin() + static_cast<std::ptrdiff_t>(RecordAt(r)),
                        golden.begin() + static_cast<std::ptrdiff_t>(RecordAt(r) + 1054)))
            << "record " << r;

    EXPECT_EQ(PresetFiles::WriteUnitFile(*file), golden);
    // This overload takes the used flags apart from the records, at index slot - 1. A 1 is enough
    // here, whereas Upload hands the model 0xFF for a used slot.
    std::array<std::uint8_t, 30> used{};
    for (std::size_t slot : UsedSlots)
        used[slot - 1] = 1;
    EXPECT_EQ(PresetFiles::WriteUnitFile(file->systemBlock, used, file->records), golden);
}

TEST(PresetFiles, ModelWritesWhatItUploaded)
{
    RecordingHost host;
    LUnitControl model(host);
    Upload(model, UsedSlots);
    EXPECT_EQ(model.SerializeUnitFile(), GoldenUnit(UsedSlots));
}

TEST(PresetFiles, ModelWithNoPresetWritesFillerOnly)
{
    RecordingHost host;
    LUnitControl model(host);
    // Upload still delivers the bypass words in block 21, but they must not appear in any record
    // when no slot is used. Header, system block and line ends are written all the same.
    Upload(model, {});
    EXPECT_EQ(model.SerializeUnitFile(), GoldenUnit({}));
}

TEST(PresetFiles, LongerFileIsReadUpToItsFullSize)
{
    const Bytes golden = GoldenUnit(UsedSlots);
    Bytes longer = golden;
    // Bytes past 31,714 are ignored here, whereas a preset file with one byte too many is refused.
    longer.insert(longer.end(), {0xFF, 0x01, 0x02});
    const auto file = PresetFiles::ReadUnitFile(longer);
    ASSERT_TRUE(file);
    EXPECT_EQ(PresetFiles::WriteUnitFile(*file), golden);
}

TEST(PresetFiles, MissingTailReadsAsFiller)
{
    // Record 30's bytes 1051..1053 are not sent by a download; a file may lack them.
    const Bytes golden = GoldenUnit(UsedSlots);
    // Record 30 begins at 30,658, so 31,709 bytes leave its bytes 0 to 1050: the number and the
    // whole preset, but no tail.
    const auto file = PresetFiles::ReadUnitFile(Cut(golden, 31709));
    ASSERT_TRUE(file);
    const auto& last = file->records[29];
    EXPECT_EQ(last[0], 30);
    // Record byte 0 is the slot number, hence the index lower by one in the preset.
    EXPECT_EQ(last[1050], PresetBytes(30)[1049]);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Bytes{last[1051], last[1052], last[1053]}), (Bytes{0x64, 0x64, 0x64}));
}

struct FileCase {
    const char* name;
    bool preset;  // a .prs, else a .unt
    std::function<Bytes()> make;
    bool accepted;
    int used = 0;  // used records of an accepted .unt
};

const std::vector<FileCase>& FileCases()
{
    // A used record must carry the number of its place and reach byte 1050: 31,708 bytes lose that
    // byte of record 30 and fail, 31,709 pass. The number in an unused record does not matter.
    // 31,653 bytes are refused although the only used record, 2, is complete, while 31,654 pass.
    // For a preset file the length and header count, but its CR LF is not compared.
    static const std::vector<FileCase> cases{
        {"empty preset file", true, [] { return Bytes{}; }, false},
        {"empty unit file", false, [] { return Bytes{}; }, false},
        {"preset 1,060", true, GoldenPreset, true},
        {"preset 1,059", true, [] { return Cut(GoldenPreset(), 1059); }, false},
        {"preset 1,061", true, [] { auto b = GoldenPreset(); b.push_back(0); return b; }, false},
        {"preset header", true, [] { return With(GoldenPreset(), 5, 'z'); }, false},
        {"preset header last star", true, [] { return With(GoldenPreset(), 15, ' '); }, false},
        {"preset without CR LF", true, [] { return With(With(GoldenPreset(), 1058, 0), 1059, 0); }, true},
        {"unit 31,714", false, [] { return GoldenUnit(UsedSlots); }, true, 3},
        {"unit 31,653", false, [] { return Cut(GoldenUnit({2}), 31653); }, false},
        {"unit 31,713", false, [] { return Cut(GoldenUnit(UsedSlots), 31713); }, true, 3},
        {"unit header", false, [] { return With(GoldenUnit(UsedSlots), 9, '1'); }, false},
        {"unit header first star", false, [] { return With(GoldenUnit(UsedSlots), 0, '#'); }, false},
        {"used record numbered 0", false, [] { return With(GoldenUnit(UsedSlots), RecordAt(1), 0); }, false},
        {"used record numbered 31", false, [] { return With(GoldenUnit(UsedSlots), RecordAt(29), 31); }, false},
        {"used record out of place", false, [] { return With(GoldenUnit(UsedSlots), RecordAt(1), 7); }, false},
        {"unused record with any number", false, [] { return With(GoldenUnit({2}), RecordAt(4), 0xEE); }, true, 1},
        {"record marked other than 0xFF", false, [] { return With(GoldenUnit({2, 7}), RecordAt(6) + 1, 0xFE); },
         true, 1},
        {"short: used record lacks byte 1050", false, [] { return Cut(GoldenUnit(UsedSlots), 31708); }, false},
        {"short: used record lacks its tail only", false, [] { return Cut(GoldenUnit(UsedSlots), 31709); }, true,
         3},
        {"short: only unused records cut", false, [] { return Cut(GoldenUnit({2, 7}), 31654); }, true, 2},
        {"short: cut inside an unused record", false, [] { return Cut(GoldenUnit({2, 7}), 31700); }, true, 2},
    };
    return cases;
}

TEST(PresetFiles, AcceptanceTable)
{
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        if (c.preset) {
            EXPECT_EQ(PresetFiles::ReadPresetFile(bytes).has_value(), c.accepted);
            continue;
        }
        const auto file = PresetFiles::ReadUnitFile(bytes);
        ASSERT_EQ(file.has_value(), c.accepted);
        if (file) {
            EXPECT_EQ(file->UsedCount(), c.used);
        }
    }
}

TEST(PresetFiles, ShortFileTailIsUnusedFiller)
{
    const auto file = PresetFiles::ReadUnitFile(Cut(GoldenUnit({2, 7}), 31654));
    ASSERT_TRUE(file);
    // Writing restores the full length: the missing 31,714 - 31,654 = 60 bytes come back as filler
    // and the last line end.
    EXPECT_EQ(PresetFiles::WriteUnitFile(*file), GoldenUnit({2, 7}));
    // Record 30 begins at 30,658: 996 of its bytes are there, the rest is filler.
    for (std::uint8_t b : file->records[29])
        ASSERT_EQ(b, 0x64);
}

// ---- file names ------------------------------------------------------------

TEST(PresetFiles, WithExtension)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // An extension already in the file name, all lower or all upper case, is cut off with whatever
    // follows it before the new one is added: a.prs.old gives a.prs. Mixed case is not recognised,
    // so x.Prs gives x.Prs.prs. Directory names are left alone, and a foreign extension or a
    // trailing dot stays.
    const Case cases[] = {
        {"/home/a.prs.d/x", "prs", "/home/a.prs.d/x.prs"},
        {"x.prs", "prs", "x.prs"},
        {"x.PRS", "prs", "x.prs"},
        {"x.Prs", "prs", "x.Prs.prs"},
        {"a.prs.old", "prs", "a.prs"},
        {"x", "prs", "x.prs"},
        {"/d/a.b.prs", "prs", "/d/a.b.prs"},
        {"/d/x.unt", "prs", "/d/x.unt.prs"},
        {"/d.unt/b.UNT", "unt", "/d.unt/b.unt"},
        {"/d/b.Unt", "unt", "/d/b.Unt.unt"},
        {"/d/x.", "prs", "/d/x..prs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetFiles::WithExtension(c.path, c.extension), c.expected) << c.path;
}

}  // namespace
