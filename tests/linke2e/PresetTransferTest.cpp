// Preset transfers and PC files through the main window, against the fake
// processor over loopback TCP: the frames the fake received, in order, and
// what the processor, the window and the files hold afterwards.
#include "FailingWrites.h"
#include "LinkFixture.h"

#include "Commands.h"
#include "FInformation.h"
#include "FNetwork.h"
#include "ProgressWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using fakeproc::ByteVector;
using FileDialog = TfmMain::FileDialog;

// The two file layouts, written out here on their own: the editor's readers
// and writers are checked against them, not against each other.
constexpr char FileHeader[] = "*****ZANV010****";
// The length of FileHeader without its terminating zero, which is not part of either file.
constexpr std::size_t HeaderSize = 16;
constexpr std::size_t BodyEnd = 1044;  // image bytes 2..1043 travel in a preset file
// 16 header bytes, the 1,042 image bytes from 2 to 1043, and a closing 0D 0A: 16 + 1042 + 2 =
// 1060.
constexpr std::size_t PresetFileSize = 1060;
constexpr std::size_t SystemSize = 18;
// One number byte, the 1,050 bytes of the preset and three more bytes. The stride adds the 0D 0A
// that ends every record, used or not.
constexpr std::size_t RecordSize = 1054;
constexpr std::size_t RecordStride = 1056;
// 16 header bytes, 18 system bytes and 30 records of 1,056 bytes: 34 + 31680 = 31714.
constexpr std::size_t UnitFileSize = 31714;
constexpr std::size_t PresetBytes = 1050;
constexpr std::size_t BlockBytes = 50;
// A stored preset travels as 21 blocks of 50 bytes, which is exactly its 1,050 bytes. The live
// parameters are read as 22 blocks, so the two counts must not be swapped.
constexpr int PresetBlocks = 21;
constexpr int ParamBlocks = 22;
constexpr std::uint8_t Filler = 0x64;

// Takes a record index from zero, while the number stored in the record counts from one: U02 is
// record 1 and starts at 34 + 1056 = 1090.
constexpr std::size_t RecordAt(int r) { return HeaderSize + SystemSize + RecordStride * static_cast<std::size_t>(r); }

// Byte 4 counts the code as well, so the payload is one byte shorter; a count of 1 gives an empty
// payload. The frame must really hold the bytes its count promises, as nothing is checked here.
ByteVector Payload(const ByteVector& frame)
{
    return ByteVector(frame.begin() + 6, frame.begin() + 6 + (frame[4] - 1));
}

// count bytes of a file, a frame, an image or a slot from at.
template <typename Range>
ByteVector Part(const Range& range, std::size_t at, std::size_t count)
{
    // No bounds are checked: at + count must lie within the range, so callers compare a file's
    // size first.
    return ByteVector(range.begin() + static_cast<std::ptrdiff_t>(at),
                      range.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// A used preset of the processor: 0xFF, then bytes of its own.
fakeproc::SlotBytes UsedSlot(int seed)
{
    fakeproc::SlotBytes slot{};
    // i * 11 alone would repeat every 256 bytes; adding i >> 8 makes each stretch differ. With
    // seed 2, byte 1 is 85 and byte 257 is 86, so data that lands 256 bytes off is noticed.
    for (std::size_t i = 0; i < slot.size(); ++i)
        slot[i] = static_cast<std::uint8_t>(seed * 37 + i * 11 + (i >> 8));
    // Byte 0 is the mark of a used preset. It is set after the loop because the pattern would
    // overwrite it.
    slot[0] = 0xFF;
    return slot;
}

// Consecutive values from first on, so a shifted or partly written system block shows up in a
// comparison.
fakeproc::SystemBytes SystemOf(std::uint8_t first)
{
    fakeproc::SystemBytes system{};
    for (std::size_t i = 0; i < system.size(); ++i)
        system[i] = static_cast<std::uint8_t>(first + i);
    return system;
}

// An all-presets file in which the given user presets are used: each record
// its number, the preset's bytes, three bytes a download does not send.
ByteVector UnitFileWith(const fakeproc::SystemBytes& system, std::initializer_list<int> presets)
{
    // Everything not written below keeps the filler, which is how a record without a preset looks
    // in full.
    ByteVector file(UnitFileSize, Filler);
    std::copy_n(FileHeader, HeaderSize, file.begin());
    std::copy(system.begin(), system.end(), file.begin() + HeaderSize);
    for (int n = 1; n <= Layout::PresetSlots; ++n) {
        const auto record = file.begin() + static_cast<std::ptrdiff_t>(RecordAt(n - 1));
        // The line end is written before the unused records are skipped, so they have it too.
        record[RecordSize] = 0x0D;
        record[RecordSize + 1] = 0x0A;
        if (std::find(presets.begin(), presets.end(), n) == presets.end())
            continue;
        record[0] = static_cast<std::uint8_t>(n);
        // The seed is moved by 100 so that the file's U07 differs from the UsedSlot(7) a test puts
        // into the processor. With equal bytes, a download that wrote nothing would go unnoticed.
        const fakeproc::SlotBytes slot = UsedSlot(n + 100);
        std::copy(slot.begin(), slot.end(), record + 1);
        // Offset 1051 is the first byte after the number and the 1,050 preset bytes.
        record[1051] = 0xE1;
        record[1052] = 0xE2;
        record[1053] = 0xE3;
    }
    return file;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on after the
// call.
void WriteFile(const QString& path, const ByteVector& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened and an empty file both come back empty, so callers check the size
// or the contents.
ByteVector ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return ByteVector(all.begin(), all.end());
}

// Gives a readable text for a widget that does not exist, so a wrong name fails the comparison and
// not the whole run.
template <typename T>
QString TextOf(const TfmMain& w, const char* name)
{
    auto* c = w.Find<T>(QString::fromLatin1(name));
    return c ? c->text() : QStringLiteral("<missing>");
}

// One expected frame: its code and, where given, its payload.
struct Step {
    int code;
    // Without a value the payload is not compared at all. An empty ByteVector is a real
    // expectation: the frame must carry no payload.
    std::optional<ByteVector> payload = std::nullopt;
};

// Each request carries one byte, its index from 0 to count - 1. It serves for parameter blocks,
// preset blocks and preset names alike.
std::vector<Step> BlockReads(int code, int count)
{
    std::vector<Step> steps;
    for (int b = 0; b < count; ++b)
        steps.push_back({code, ByteVector{static_cast<std::uint8_t>(b)}});
    return steps;
}

// Puts the parts one after another in the given order. Callers write Join<Step> or
// Join<std::uint8_t> because T cannot be deduced from nested braces.
template <typename T>
std::vector<T> Join(std::initializer_list<std::vector<T>> parts)
{
    std::vector<T> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The frames begin with the steps; anything after them is the level poll.
void ExpectFrames(const std::vector<ByteVector>& frames, const std::vector<Step>& steps)
{
    // Stops here when frames are missing, as the loop below would read past the end of the record.
    ASSERT_GE(frames.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i][5], steps[i].code);
        if (steps[i].payload) {
            EXPECT_EQ(Payload(frames[i]), *steps[i].payload);
        }
    }
    for (std::size_t i = steps.size(); i < frames.size(); ++i)
        EXPECT_EQ(frames[i][5], CMD_LEVELS) << "frame " << i;
}

class PresetTransfer : public LinkFixture {
protected:
    // Replaces the window's file dialogs by the answers map and notes every question in asked. A
    // dialog without a prepared answer gets an empty path. The hook uses members of this fixture,
    // which is sound because TearDown() destroys the window before they go.
    void SetUp() override
    {
        LinkFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        main().ChooseFile = [this](FileDialog which) {
            asked.push_back(which);
            const auto answer = answers.find(which);
            return answer == answers.end() ? QString() : answer->second;
        };
    }

    // The level poll stopped and every reply in: what the fake receives
    // from now on belongs to the operation under test.
    bool Quiet()
    {
        // The order matters: with the poll running the link would keep getting new requests, and
        // clearing before the link is idle would leave late frames in the record.
        main().tmInLevelDet->stop();
        const bool idle = WaitLinkIdle();
        fake.ClearReceived();
        return idle;
    }

    // Quiet() runs only when the read-back has ended; after a failed connect there is nothing to
    // calm down.
    bool ConnectQuiet() { return ConnectAndRead() && Quiet(); }

    // A fresh server after a cut link, faults off, the editor connected again.
    bool Reconnect()
    {
        // Windows left open by the cut are dismissed first. The faults go before the new server
        // takes a connection, otherwise the same cut could strike again during the read-back.
        if (fmNetwork)
            fmNetwork->reject();
        if (fmInformation)
            fmInformation->reject();
        main().CloseTransport();
        fake.SetFaults({});
        server = std::make_unique<fakeproc::FakeTcpServer>(fake);
        main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
        return ConnectQuiet();
    }

    // The reply time-out after every command the window sends: a cut link is
    // noticed after the retries, and the chains' own 5 s and 10 s would make
    // the same end take half a minute.
    void ShortReplyTimeout()
    {
        main().OnSendForTest = [this](const LCmd&, bool) { main().SetReplyTimeout(1000); };
    }

    void Trigger(const char* action)
    {
        QAction* item = main().FindAction(QString::fromLatin1(action));
        ASSERT_TRUE(item) << action;
        item->trigger();
    }

    QString InDir(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Lists plain files only; hidden ones are not included, so a test looking for leftovers has to
    // ask for them itself.
    QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }
    QString Text(const char* key) const { return main().GetLanguageText(QString::fromLatin1(key)); }

    std::map<FileDialog, QString> answers;
    // The dialogs asked for, in order. An empty list proves that no dialog came up.
    std::vector<FileDialog> asked;
    QTemporaryDir dir;
};

TEST_F(PresetTransfer, StoreIntoU05SendsTheNameThenTheStoreAndResumesThePoll)
{
    ASSERT_TRUE(ConnectQuiet());
    const std::array<std::uint8_t, 14> name = {'S', 't', 'a', 'g', 'e', ' ', 'l', 'e', 'f', 't', ' ', 'm', 'i', 'x'};
    // StorePreset() counts presets from zero, so 4 means U05, while the store frame, Slot() and
    // CurrentPreset count from one and say 5. PresetFlags() and IsPresetUsed() are indexed from
    // zero again.
    main().StorePreset(4, name);
    EXPECT_EQ(TextOf<QLabel>(main(), "lbPstNum"), QStringLiteral("U05"));
    EXPECT_EQ(TextOf<QLabel>(main(), "lbPstName"), QStringLiteral("Stage left mix"));
    // Two steps, the name and the store; the keep-alive that ends the chain is not counted. The
    // labels above are checked before any event has run, so they must change with the call itself
    // and not with a reply.
    EXPECT_EQ(ProgressWindow::Maximum(), 2);

    ASSERT_TRUE(WaitUntil([this] { return main().tmInLevelDet->isActive() && fake.LevelPolls() >= 1; }));
    ExpectFrames(fake.Received(), {{CM_QDR_PRESETNAME::kCode, ByteVector(name.begin(), name.end())},
                                   {CMD_STORE_PRESET, ByteVector{5}},
                                   {CMD_KEEPALIVE, ByteVector{}}});

    const fakeproc::SlotBytes slot = fake.Slot(5);
    EXPECT_EQ(slot[0], 0xFF);
    EXPECT_EQ(fake.PresetFlags()[4], 0xFF);
    const ImageBytes& image = main().Unit()->Image();
    // Compares bytes 2 to 1049. The first two are left out: byte 0 of the slot is the used mark
    // checked above, not a copy of the image.
    EXPECT_EQ(Part(slot, 2, PresetBytes - 2), Part(image, 2, PresetBytes - 2));
    EXPECT_EQ(Part(image, Layout::PresetName, 14), ByteVector(name.begin(), name.end()));
    EXPECT_TRUE(main().Unit()->IsPresetUsed(4));
    EXPECT_EQ(main().CurrentPreset, 5);
    EXPECT_EQ(ProgressWindow::Position(), 2);
    EXPECT_FALSE(fmProcess->isVisible());
}

TEST_F(PresetTransfer, RecallF00ReadsTheFactorySettingsBack)
{
    // The gain differs from the factory value, so the image and the gain field can show that the
    // recall has been read back.
    ImageBytes image = DefaultImage();
    WriteWord(image, ChannelBlock(0) + Layout::InputFields.gain, 220);
    fake.SetImage(image);
    fake.SetCurrentPreset(3);
    ASSERT_TRUE(ConnectQuiet());
    ASSERT_EQ(main().Unit()->Image(), image);
    ASSERT_EQ(TextOf<QLabel>(main(), "lbPstNum"), QStringLiteral("U03"));

    main().RecallPreset(0);
    EXPECT_EQ(ProgressWindow::Maximum(), ParamBlocks);
    // 24 frames: the recall with number 0 for F00, 22 block reads and the keep-alive. Only the
    // block reads count towards the progress maximum.
    const auto steps = Join<Step>({{{CMD_RECALL_PRESET, ByteVector{0}}},
                                   BlockReads(CMD_READ_PARAM_BLOCK, ParamBlocks),
                                   {{CMD_KEEPALIVE, ByteVector{}}}});
    ASSERT_TRUE(WaitUntil([&] { return main().tmInLevelDet->isActive() && fake.Received().size() >= steps.size(); }));
    ExpectFrames(fake.Received(), steps);
    EXPECT_EQ(main().Unit()->Image(), fake.Image());
    // The line before shows that window and processor agree; this one shows that they agree on the
    // factory settings and not on the old gain.
    EXPECT_EQ(main().Unit()->Image(), DefaultImage());
    EXPECT_EQ(TextOf<QLabel>(main(), "lbPstNum"), QStringLiteral("F00"));
    EXPECT_EQ(TextOf<QLineEdit>(main(), "cvdGainInA"), QStringLiteral("+0.0dB"));
    EXPECT_FALSE(fmProcess->isVisible());
}

TEST_F(PresetTransfer, UploadReadsTheUsedPresetsAndWritesTheUnitFile)
{
    ImageBytes image = DefaultImage();
    // The three bytes after each record's preset come from the last full read.
    WriteWord(image, Layout::InputEqBypass, 0x0A0B);
    WriteWord(image, Layout::OutputEqBypass, 0x0C0D);
    fake.SetImage(image);
    fake.SetSlot(2, UsedSlot(2));
    fake.SetSlot(7, UsedSlot(7));
    fake.SetSystemBlock(SystemOf(0x40));
    ASSERT_TRUE(ConnectQuiet());
    answers[FileDialog::SaveUnit] = InDir("all");

    Trigger("Upload");
    // An upload counts its progress in presets, not in blocks: U02 and U07 make two, although 42
    // blocks are read.
    EXPECT_EQ(ProgressWindow::Maximum(), 2);
    // The dialog is asked for only after the transfer, so an entry in asked also marks the end of
    // the reads.
    ASSERT_TRUE(WaitUntil([this] { return !asked.empty(); }));
    EXPECT_EQ(asked, std::vector<FileDialog>{FileDialog::SaveUnit});

    const auto select = [](std::uint8_t n) { return std::vector<Step>{{CMD_SELECT_PRESET, ByteVector{n}}}; };
    // 46 frames: the 18 system bytes, then for each used preset its selection by number and 21
    // block reads, then the keep-alive. Unused presets are neither selected nor read.
    ExpectFrames(fake.Received(), Join<Step>({{{CM_QDR_READ_EEPROM::kCode, ByteVector{0, 0, 18}}},
                                        select(2),
                                        BlockReads(CMD_READ_PRESET_BLOCK, PresetBlocks),
                                        select(7),
                                        BlockReads(CMD_READ_PRESET_BLOCK, PresetBlocks),
                                        {{CMD_KEEPALIVE, ByteVector{}}}}));
    EXPECT_FALSE(fmProcess->isVisible());

    // The answer was "all" without an extension, so the window has to add ".unt", and nothing else
    // may be left in the folder.
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("all.unt")});
    const ByteVector file = ReadFile(InDir("all.unt"));
    ASSERT_EQ(file.size(), UnitFileSize);
    EXPECT_EQ(Part(file, 0, HeaderSize), ByteVector(FileHeader, FileHeader + HeaderSize));
    const fakeproc::SystemBytes system = fake.SystemBlock();
    EXPECT_EQ(Part(file, HeaderSize, SystemSize), ByteVector(system.begin(), system.end()));
    int fillerRecords = 0;
    for (int r = 0; r < Layout::PresetSlots; ++r) {
        SCOPED_TRACE(r);
        const ByteVector record = Part(file, RecordAt(r), RecordSize);
        EXPECT_EQ(Part(file, RecordAt(r) + RecordSize, 2), (ByteVector{0x0D, 0x0A}));
        if (r + 1 != 2 && r + 1 != 7) {
            // A record counts only if all its 1,054 bytes are filler. The total is checked after
            // the loop: 30 records less the two used ones is 28.
            fillerRecords += record == ByteVector(RecordSize, Filler) ? 1 : 0;
            continue;
        }
        const fakeproc::SlotBytes slot = fake.Slot(r + 1);
        EXPECT_EQ(record[0], r + 1);
        EXPECT_EQ(record[1], 0xFF);
        EXPECT_EQ(Part(record, 1, PresetBytes), ByteVector(slot.begin(), slot.end()));
        // These three bytes are compared with the live image, since the slot ends after its 1,050
        // bytes and cannot supply them.
        EXPECT_EQ(Part(record, 1 + PresetBytes, 3), Part(image, Layout::InputEqBypass, 3));
    }
    EXPECT_EQ(fillerRecords, 28);
}

TEST_F(PresetTransfer, DownloadWritesTheFileIntoTheProcessorAndDisconnects)
{
    // The processor holds presets of its own that the download erases.
    fake.SetSlot(3, UsedSlot(3));
    fake.SetSlot(7, UsedSlot(7));
    // The values differ from the file's 0x30 series, so the checks at the end can tell which
    // system bytes were overwritten and which one stayed.
    fake.SetSystemBlock(SystemOf(0xA0));
    const ByteVector file = UnitFileWith(SystemOf(0x30), {2, 7});
    ASSERT_EQ(file.size(), UnitFileSize);
    WriteFile(InDir("two.unt"), file);
    ASSERT_TRUE(ConnectQuiet());
    answers[FileDialog::OpenUnit] = InDir("two.unt");

    Trigger("Download");
    // Two presets of 21 blocks each. The factory default, the system bytes and the reset do not
    // count.
    EXPECT_EQ(ProgressWindow::Maximum(), 42);
    EXPECT_FALSE(main().isEnabled());
    EXPECT_TRUE(fmProcess->isVisible());
    // The fake has read all there was once it sees the connection end.
    ASSERT_TRUE(WaitUntil([this] { return main().Online == 0 && !main().Link && server->Ended() == 1; }));
    EXPECT_EQ(asked, std::vector<FileDialog>{FileDialog::OpenUnit});

    // Byte 0 of the system block is not sent: the write starts at byte 1 and carries 17 bytes, as
    // its head {1, 0, 17} says.
    const ByteVector systemBytes = Part(file, HeaderSize + 1, 17);
    std::vector<Step> steps = {{CMD_FACTORY_DEFAULT, ByteVector{}},
                               {CM_QDR_WRITE_EEPROM::kCode, Join<std::uint8_t>({ByteVector{1, 0, 17}, systemBytes})}};
    for (int preset : {2, 7}) {
        const auto index = static_cast<std::uint8_t>(preset - 1);
        for (int b = 0; b < PresetBlocks; ++b) {
            // The extra 1 skips the record's number byte. Block 2 of U07, for example, starts at
            // 34 + 6 * 1056 + 1 + 100 = 6471 and goes out under head {2, 6}, since the preset
            // index counts from zero.
            const std::size_t at = RecordAt(preset - 1) + 1 + BlockBytes * static_cast<std::size_t>(b);
            const ByteVector head{static_cast<std::uint8_t>(b), index};
            steps.push_back({CM_QDR_DOWNLOAD::kCode, Join<std::uint8_t>({head, Part(file, at, BlockBytes)})});
        }
    }
    // The reset comes last, after every block.
    steps.push_back({CM_QDR_MCU_RESET::kCode, ByteVector{}});
    const auto frames = fake.Received();
    ExpectFrames(frames, steps);
    // ExpectFrames() tolerates level requests at the end; here none may follow the reset, so the
    // 45 frames must be all there are.
    EXPECT_EQ(frames.size(), steps.size());

    for (int n = 1; n <= Layout::PresetSlots; ++n) {
        SCOPED_TRACE(n);
        const fakeproc::SlotBytes slot = fake.Slot(n);
        if (n == 2 || n == 7)
            EXPECT_EQ(ByteVector(slot.begin(), slot.end()), Part(file, RecordAt(n - 1) + 1, PresetBytes));
        else
            EXPECT_NE(slot[0], 0xFF);
    }
    const fakeproc::SystemBytes system = fake.SystemBlock();
    // The processor keeps its own first system byte, 0xA0, while the other 17 come from the file.
    EXPECT_EQ(system[0], 0xA0);
    EXPECT_EQ(Part(system, 1, 17), systemBytes);
    EXPECT_TRUE(main().isEnabled());
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_FALSE(fmInformation->isVisible());
}

TEST_F(PresetTransfer, FactoryResetReadsEverythingFromThePresetFlagsOn)
{
    ImageBytes image = DefaultImage();
    WriteWord(image, ChannelBlock(5) + Layout::OutputFields.gain, 100);
    fake.SetImage(image);
    fake.SetSlot(3, UsedSlot(3));
    ASSERT_TRUE(ConnectQuiet());
    // U03 has to be known as used beforehand, otherwise the same check after the reset would prove
    // nothing.
    ASSERT_TRUE(main().Unit()->IsPresetUsed(2));

    main().RequestFactoryReset();
    // After the reset the read begins at the preset flags: hello, identity and lock state are not
    // repeated. That makes 3 + 30 + 22 + 1 = 56 frames.
    const auto steps = Join<Step>({{{CMD_FACTORY_DEFAULT, ByteVector{}},
                                    {CMD_PRESET_FLAGS, ByteVector{}},
                                    {CMD_CURRENT_PRESET, ByteVector{}}},
                                   BlockReads(CMD_READ_PRESET_NAME, Layout::PresetSlots),
                                   BlockReads(CMD_READ_PARAM_BLOCK, ParamBlocks),
                                   {{CMD_KEEPALIVE, ByteVector{}}}});
    ASSERT_TRUE(WaitUntil([&] { return main().tmInLevelDet->isActive() && fake.Received().size() >= steps.size(); }));
    ExpectFrames(fake.Received(), steps);
    EXPECT_FALSE(main().Unit()->IsPresetUsed(2));
    EXPECT_EQ(main().Unit()->Image(), DefaultImage());
}

TEST_F(PresetTransfer, ASavedPresetFileOpensBackAndGoesToTheProcessor)
{
    ImageBytes image = DefaultImage();
    WriteWord(image, Layout::TestSignal, 2);
    WriteWord(image, Layout::SineIndex, 17);
    fake.SetImage(image);
    ASSERT_TRUE(ConnectAndRead());
    main().Unit()->SetGain(0, 220);
    ASSERT_TRUE(Quiet());
    // A copy, not a reference, so the changes made further down do not reach it.
    const ImageBytes saved = main().Unit()->Image();

    // Without an extension the file gets ".prs".
    answers[FileDialog::SavePreset] = InDir("mine");
    Trigger("Save");
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("mine.prs")});
    const ByteVector file = ReadFile(InDir("mine.prs"));
    ASSERT_EQ(file.size(), PresetFileSize);
    EXPECT_EQ(Part(file, 0, HeaderSize), ByteVector(FileHeader, FileHeader + HeaderSize));
    // Image byte 2 is at file offset 16 and image byte 1043 at 1057, right before the closing 0D
    // 0A. Image bytes 0 and 1 are not in the file.
    EXPECT_EQ(Part(file, HeaderSize, BodyEnd - 2), Part(saved, 2, BodyEnd - 2));
    EXPECT_EQ(Part(file, PresetFileSize - 2, 2), (ByteVector{0x0D, 0x0A}));

    // A channel setting changes, and so do the bytes a preset file leaves alone.
    main().Unit()->SetGain(0, 100);
    main().Unit()->SetMute(5, true);
    main().Unit()->SetDelay(5, 123);
    main().Unit()->SetDelayUnit(2);
    main().Unit()->SetEqBypassBits(0, 0x0005);
    main().Unit()->SetEqBypassBits(6, 0x0102);
    ASSERT_TRUE(Quiet());
    const ImageBytes changed = main().Unit()->Image();
    // Makes sure the bytes from 1044 on really differ now. If they were equal, the later check
    // that opening the file leaves them alone would pass whatever the load did.
    ASSERT_NE(Part(changed, BodyEnd, Layout::ImageSize - BodyEnd), Part(saved, BodyEnd, Layout::ImageSize - BodyEnd));
    ASSERT_NE(ReadWord(changed, Layout::TestSignal), 0);

    answers[FileDialog::OpenPreset] = InDir("mine.prs");
    Trigger("Open");
    EXPECT_EQ(ProgressWindow::Maximum(), 230);
    EXPECT_EQ(ProgressWindow::Position(), 0);
    // Taken before any event runs: the image changes as soon as the file is opened, while the
    // commands to the processor are still to go out. It is a mix of the file's bytes 2 to 1043 and
    // the current bytes around them.
    const ImageBytes opened = main().Unit()->Image();
    EXPECT_EQ(Part(opened, 2, BodyEnd - 2), Part(saved, 2, BodyEnd - 2));
    EXPECT_EQ(Part(opened, 0, 2), Part(changed, 0, 2));
    EXPECT_EQ(Part(opened, BodyEnd, Layout::ImageSize - BodyEnd), Part(changed, BodyEnd, Layout::ImageSize - BodyEnd));
    EXPECT_EQ(TextOf<QLineEdit>(main(), "cvdGainInA"), QStringLiteral("-6.0dB"));

    // 221 commands, the closing level request, and after its reply the
    // keep-alive that ends the load.
    ASSERT_TRUE(WaitUntil([this] {
        // The keep-alive is searched from the first level request on, so an earlier one does not
        // end the wait. Without a level request both searches give the end, and the wait goes on.
        const auto codes = ReceivedCodes();
        const auto levels = std::find(codes.begin(), codes.end(), CMD_LEVELS);
        return std::find(levels, codes.end(), CMD_KEEPALIVE) != codes.end();
    }));
    const auto codes = ReceivedCodes();
    const auto levels = std::find(codes.begin(), codes.end(), CMD_LEVELS);
    // The distance to the first level request is the number of commands before it.
    EXPECT_EQ(levels - codes.begin(), 221);
    EXPECT_EQ(std::count(codes.begin(), levels, CMD_KEEPALIVE), 0);
    EXPECT_EQ(ProgressWindow::Position(), 221);
    // The show that the load scheduled is withdrawn with it.
    WaitUntil([] { return false; }, 200);
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_FALSE(main().Procedure()->IsLoadingFile());
    EXPECT_EQ(ReadWord(fake.Image(), ChannelBlock(0) + Layout::InputFields.gain), 220);
    // The delay of Out2 was set to 123 after the save, so the saved value can be back in the
    // processor only through the load.
    EXPECT_EQ(ReadWord(fake.Image(), ChannelBlock(5) + Layout::OutputFields.delay),
              ReadWord(saved, ChannelBlock(5) + Layout::OutputFields.delay));
}

// Files the window refuses: the message, nothing sent, the image as it was.
TEST_F(PresetTransfer, RefusedFilesSendNothingAndLeaveTheImage)
{
    const ByteVector good = UnitFileWith(SystemOf(0x30), {2, 7});
    // Changes the number of the second record, which belongs to U02. 0 and 31 lie outside 1 to 30;
    // 7 is a valid number, but not at this place in the file.
    const auto withRecordNumber = [&](std::uint8_t number) {
        ByteVector file = good;
        file[RecordAt(1)] = number;
        return file;
    };
    ByteVector otherHeader = good;
    otherHeader[8] = '2';  // "*****ZANV210****"
    ByteVector presetFile(FileHeader, FileHeader + HeaderSize);
    // One byte short of a preset file. Its row and the next, which adds two bytes for 1,061, stand
    // on either side of the one accepted size.
    presetFile.resize(PresetFileSize - 1, 0x11);

    struct Case {
        const char* what;
        FileDialog dialog;
        std::optional<ByteVector> bytes;  // none: a path that cannot be read
        bool folder;
    };
    const std::vector<Case> cases = {
        {"preset file of 1,059 bytes", FileDialog::OpenPreset, presetFile, false},
        {"preset file of 1,061 bytes", FileDialog::OpenPreset, Join<std::uint8_t>({presetFile, {0x0D, 0x0A}}), false},
        {"empty preset file", FileDialog::OpenPreset, ByteVector{}, false},
        {"missing preset file", FileDialog::OpenPreset, std::nullopt, false},
        {"a folder as preset file", FileDialog::OpenPreset, std::nullopt, true},
        {"unit file of 31,653 bytes", FileDialog::OpenUnit, Part(good, 0, 31653), false},
        {"unit file with another header", FileDialog::OpenUnit, otherHeader, false},
        {"used record numbered 0", FileDialog::OpenUnit, withRecordNumber(0), false},
        {"used record numbered 31", FileDialog::OpenUnit, withRecordNumber(31), false},
        {"used record out of place", FileDialog::OpenUnit, withRecordNumber(7), false},
        {"empty unit file", FileDialog::OpenUnit, ByteVector{}, false},
        {"missing unit file", FileDialog::OpenUnit, std::nullopt, false},
    };
    ASSERT_TRUE(ConnectQuiet());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool open = c.dialog == FileDialog::OpenPreset;
        QString path = InDir(open ? "case.prs" : "case.unt");
        // Puts the row's number before the four characters of the extension, as in "case3.prs".
        // Each row has a path of its own, so a row about a missing file cannot find the file of an
        // earlier one.
        path.insert(path.size() - 4, QString::number(index++));
        if (c.bytes)
            WriteFile(path, *c.bytes);
        if (c.folder)
            path = dir.path();
        answers[c.dialog] = path;
        asked.clear();
        const ImageBytes before = main().Unit()->Image();
        int sent = 0;
        // Counts the commands where the window sends them, so one that never got as far as the
        // wire would be noticed too.
        main().OnSendForTest = [&sent](const LCmd&, bool) { ++sent; };

        Trigger(open ? "Open" : "Download");
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(asked, std::vector<FileDialog>{c.dialog});
        ASSERT_TRUE(fmInformation->isVisible());
        EXPECT_EQ(fmInformation->lbMessage->text(),
                  QString::fromLatin1(open ? "Open File Error !!" : "Download File Error !!"));
        // Runs events for 50 ms, so that a frame sent in spite of the refusal has time to reach
        // the fake.
        WaitUntil([] { return false; }, 50);
        // Only the link's own keep-alive may pass on a quiet link.
        for (const int code : ReceivedCodes())
            EXPECT_EQ(code, CMD_KEEPALIVE);
        EXPECT_EQ(main().Unit()->Image(), before);
        EXPECT_TRUE(main().isEnabled());
        EXPECT_FALSE(main().tmInLevelDet->isActive());
        // The hook refers to sent, which ends with this pass of the loop.
        main().OnSendForTest = nullptr;
        // With the message closed, the next row's visibility check can be met only by a new
        // message.
        fmInformation->reject();
        fake.ClearReceived();
    }
}

TEST_F(PresetTransfer, ALinkCutInAnUploadWritesNoFile)
{
    fake.SetSlot(2, UsedSlot(2));
    fake.SetSlot(7, UsedSlot(7));
    ASSERT_TRUE(ConnectQuiet());
    answers[FileDialog::SaveUnit] = InDir("all");
    ShortReplyTimeout();
    // The 30th frame is a block read of U07.
    fakeproc::Faults cut;
    // Frame 1 reads the system bytes, 2 selects U02, 3 to 23 read its blocks, 24 selects U07, so
    // frame 30 asks for block 5 of U07. One preset is complete by then, and still no file may
    // appear.
    cut.closeAfterFrames = 30;
    fake.SetFaults(cut);

    Trigger("Upload");
    ASSERT_TRUE(WaitUntil([this] { return main().Online == 0 && !main().Link; }, 20000));
    EXPECT_EQ(ReceivedCodes().size(), 30u);
    EXPECT_TRUE(main().isEnabled());
    EXPECT_FALSE(fmProcess->isVisible());
    // Past the moment the file dialog would have come.
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(main().tmUpload->isActive());
    EXPECT_TRUE(FilesInDir().isEmpty());
    EXPECT_FALSE(fmInformation->isVisible());
}

// A save that cannot finish, over a file of the same name: File > Save of a
// preset and the all-presets file an upload writes. Whether the writes fail
// part-way or none is possible, the old file stays byte for byte, nothing is
// left beside it, and the save says it failed.
enum class SaveFlow { Preset, Upload };
// SizeLimit caps how large a file may grow; FullDisk saves to a small disk that has been filled
// beforehand.
enum class Failure { SizeLimit, FullDisk };

struct FailedSave {
    const char* name;
    SaveFlow flow;
    Failure failure;
    // The size limit in bytes, or the disk's free pages.
    int room;
};

// Lets GoogleTest print a row by its name; without it a failure would show the bytes of the
// struct.
void PrintTo(const FailedSave& row, std::ostream* os)
{
    *os << row.name;
}

class FailedSaves : public PresetTransfer, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaves, LeaveTheOldFileWholeAndSaySo)
{
    const FailedSave& row = GetParam();
    const bool upload = row.flow == SaveFlow::Upload;
    std::optional<SmallDisk> disk;
    QString folder = dir.path();
    if (row.failure == Failure::FullDisk) {
        disk.emplace(dir.filePath(QStringLiteral("disk")));
        if (!disk->IsMounted())
            GTEST_SKIP() << "no small disk here: " << disk->Error();
        // The saves get a folder of their own, so the filler file beside it does not appear in the
        // listing checked at the end.
        folder = dir.filePath(QStringLiteral("disk/saves"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString old = folder + (upload ? QStringLiteral("/x.unt") : QStringLiteral("/x.prs"));
    // 3,000 bytes match neither file layout, so a replaced, shortened or partly overwritten file
    // cannot equal the old contents.
    ByteVector other(3000);
    for (std::size_t i = 0; i < other.size(); ++i)
        other[i] = static_cast<std::uint8_t>(i * 7 + 3);
    WriteFile(old, other);
    if (disk) {
        // Filled only now, because the old file and its folder had to find room first.
        ASSERT_TRUE(disk->Fill(dir.filePath(QStringLiteral("disk/filler")), row.room));
    }

    // Saving a preset works from the window's own image and needs no connection here. An upload
    // needs the link and a used preset to read.
    if (upload) {
        fake.SetSlot(2, UsedSlot(2));
        ASSERT_TRUE(ConnectQuiet());
    }
    // The limit holds from the file's choice to the end of its write.
    std::optional<FileSizeLimit> limit;
    const FileDialog which = upload ? FileDialog::SaveUnit : FileDialog::SavePreset;
    main().ChooseFile = [&](FileDialog asking) {
        asked.push_back(asking);
        if (row.failure == Failure::SizeLimit)
            limit.emplace(static_cast<rlim_t>(row.room));
        return asking == which ? folder + QStringLiteral("/x") : QString();
    };

    Trigger(upload ? "Upload" : "Save");
    ASSERT_TRUE(WaitUntil([this] { return !asked.empty(); }));
    // Read before the limit is lifted. Full-disk rows have no limit and count as fine; for the
    // others, a limit that was not in force would make the test meaningless.
    const bool limited = !limit || limit->IsSet();
    limit.reset();
    ASSERT_TRUE(limited) << "the file size limit could not be set";

    EXPECT_EQ(asked, std::vector<FileDialog>{which});
    EXPECT_EQ(ReadFile(old), other);
    // Hidden and system files are listed as well, so a temporary file left by the save would be
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(old).fileName()});
    ASSERT_TRUE(WaitUntil([] { return fmInformation->isVisible(); }));
    EXPECT_EQ(fmInformation->lbMessage->text(), QStringLiteral("Save File Error !!"));
}

// A preset file is smaller than a page: on a small disk it fits or none of it does.
const FailedSave FailedSaveRows[] = {
    {"PresetPartWritten", SaveFlow::Preset, Failure::SizeLimit, 1024},
    {"PresetNothingWritten", SaveFlow::Preset, Failure::SizeLimit, 0},
    {"PresetOnAFullDisk", SaveFlow::Preset, Failure::FullDisk, 0},
    {"UploadPartWritten", SaveFlow::Upload, Failure::SizeLimit, 1024},
    {"UploadNothingWritten", SaveFlow::Upload, Failure::SizeLimit, 0},
    {"UploadOnANearlyFullDisk", SaveFlow::Upload, Failure::FullDisk, 4},
    {"UploadOnAFullDisk", SaveFlow::Upload, Failure::FullDisk, 0},
};

// The row's name becomes part of the test's name, so names have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Rows, FailedSaves, ::testing::ValuesIn(FailedSaveRows),
                         [](const ::testing::TestParamInfo<FailedSave>& row) { return row.param.name; });

// The message names the presets the processor holds and those it lacks.
TEST_F(PresetTransfer, ALinkCutInADownloadSaysWhatWasWritten)
{
    // After 10 frames eight blocks of U02 have arrived, so no preset is complete. After 30 frames
    // U02 is complete (2 + 21 = 23) and U07 has seven of its 21 blocks, which still counts as not
    // written.
    struct Case {
        int cutAfterFrames;
        QStringList written;
        QStringList notWritten;
    };
    // Frames: factory default, system bytes, 21 blocks of U02, 21 of U07.
    const std::vector<Case> cases = {
        {10, {}, {QStringLiteral("U02"), QStringLiteral("U07")}},
        {30, {QStringLiteral("U02")}, {QStringLiteral("U07")}},
    };
    const ByteVector file = UnitFileWith(SystemOf(0x30), {2, 7});
    WriteFile(InDir("two.unt"), file);
    answers[FileDialog::OpenUnit] = InDir("two.unt");
    ASSERT_TRUE(ConnectQuiet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutAfterFrames);
        ShortReplyTimeout();
        fakeproc::Faults cut;
        cut.closeAfterFrames = c.cutAfterFrames;
        fake.SetFaults(cut);

        Trigger("Download");
        ASSERT_TRUE(WaitUntil([this] { return main().Online == 0 && !main().Link; }, 20000));
        EXPECT_EQ(static_cast<int>(ReceivedCodes().size()), c.cutAfterFrames);
        EXPECT_TRUE(main().isEnabled());
        EXPECT_FALSE(fmProcess->isVisible());
        ASSERT_TRUE(fmInformation->isVisible());
        const QStringList lines = fmInformation->lbMessage->text().split(QLatin1Char('\n'));
        // The heading, the written presets and the missing ones each have a line, even when no
        // preset was written. The check also protects the indexing below.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], Text("SID_INFO_DOWNLOAD_BROKEN"));
        // Looks for every preset from U01 to U30, not just the expected ones, so a preset named
        // wrongly shows up as well. The number is padded to two digits, as in U02.
        const auto names = [](const QString& line, const QString& lead) {
            EXPECT_TRUE(line.startsWith(lead)) << line.toStdString();
            QStringList presets;
            for (int n = 1; n <= Layout::PresetSlots; ++n) {
                const QString preset = QStringLiteral("U%1").arg(n, 2, 10, QLatin1Char('0'));
                if (line.contains(preset))
                    presets << preset;
            }
            return presets;
        };
        EXPECT_EQ(names(lines[1], Text("SID_INFO_PRESETS_WRITTEN")), c.written);
        EXPECT_EQ(names(lines[2], Text("SID_INFO_PRESETS_NOT_WRITTEN")), c.notWritten);
        // The editor must be able to connect and read again after a cut, and the next row needs
        // that connection.
        ASSERT_TRUE(Reconnect());
    }
}

}  // namespace
