// The preset chains against the fake processor: store, recall, factory
// reset, upload and download of all presets and the end of a preset file
// load, command by command; replies that nobody awaits; a link that breaks
// in the middle of a transfer.
#include "ConnectionFixture.h"
#include "FakeProcessor.h"
#include "PresetFiles.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using fakeproc::FakeProcessor;

// The processor's answers, collected until the procedure reads them.
class Wire : public fakeproc::FakeLink {
public:
    Bytes bytes;
    // An answer may come in several chunks; appending keeps them in order for the frame cutter.
    void Write(std::span<const std::uint8_t> chunk) override { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); }
    void Close() override {}
};

// A command the procedure sent, as it goes on the wire.
struct WireCmd : LCmd {
    // The noCoalesce mark is not passed on: id, code and payload are what the frame is built from.
    explicit WireCmd(const Sent& s) : LCmd(s.id, s.code, s.payload) {}
};

std::uint8_t Pattern(int preset, std::size_t i)
{
    // Wraps at 256: Pattern(7, 0) is 259 and becomes 3. Bytes 50 apart differ by 350, which wraps
    // to 94, so no two of a slot's 21 blocks are alike and a swapped block is noticed.
    return static_cast<std::uint8_t>(preset * 37 + static_cast<int>(i) * 7);
}

// A stored preset of the processor: byte 0 marks it used.
fakeproc::SlotBytes SlotOf(int preset)
{
    fakeproc::SlotBytes slot{};
    for (std::size_t i = 0; i < slot.size(); ++i)
        slot[i] = Pattern(preset, i);
    // Comes after the fill, because the pattern would leave 74 here for preset 2.
    slot[0] = PresetFiles::UsedMark;
    return slot;
}

// An all-presets file holding the given user presets.
PresetFiles::UnitFile FileWith(std::initializer_list<int> presets)
{
    PresetFiles::UnitFile file;
    // Starts at 0xA0 where Prepare gives the processor 0x40, so that bytes left unwritten are
    // noticed.
    for (std::size_t i = 0; i < file.systemBlock.size(); ++i)
        file.systemBlock[i] = static_cast<std::uint8_t>(0xA0 + i);
    for (auto& record : file.records)
        record.fill(PresetFiles::UnusedFiller);
    for (int n : presets) {
        // Preset numbers start at 1 and records at 0: U07 is records[6]. A number of 0 would wrap
        // to a huge index.
        auto& record = file.records[static_cast<std::size_t>(n - 1)];
        // The offset of 100 makes the file's U02 differ from the SlotOf(2) already in the
        // processor. With equal contents, a download that wrote nothing would pass.
        const fakeproc::SlotBytes slot = SlotOf(n + 100);
        record[0] = static_cast<std::uint8_t>(n);
        // The record starts with the preset number, so the slot moves up by one byte and its own
        // used mark lands in record[1].
        std::copy(slot.begin(), slot.end(), record.begin() + 1);
    }
    return file;
}

// The name has ten characters and is padded with four spaces to the full field.
const std::array<std::uint8_t, Layout::PresetNameSize> StoreName{'L', 'i', 'v', 'e', ' ', 'S', 'e',
                                                                 't', ' ', '5', ' ', ' ', ' ', ' '};

// Closes the loop between the procedure and the fake processor. owner.sent serves as the queue and
// answered as the read position: Run picks the next command, Deliver turns it into a frame and
// passes the answers to OnFrame, which may add further commands to the queue. While a chain runs,
// owner.sent must not be emptied by Take or Forget without putting answered back to 0, or Run
// would skip commands.
class PresetChainTest : public ConnectionTest {
protected:
    FakeProcessor processor;
    std::size_t answered = 0;  // commands of owner.sent the processor has seen

    void SetUp() override { Prepare(); }

    // A connected processor holding U02 and U07, and nothing of a chain
    // before.
    void Prepare()
    {
        // Reset makes calls of its own, such as "close progress", so it comes before Forget clears
        // the record.
        procedure.Reset();
        Forget();
        answered = 0;
        owner.connected = true;
        owner.online = true;
        // The processor outlives a table row, so slots filled by the previous row are emptied
        // here.
        for (int n = 1; n <= Layout::PresetSlots; ++n)
            processor.SetSlot(n, {});
        processor.SetSlot(2, SlotOf(2));
        processor.SetSlot(7, SlotOf(7));
        fakeproc::SystemBytes system{};
        for (std::size_t i = 0; i < system.size(); ++i)
            system[i] = static_cast<std::uint8_t>(0x40 + i);
        processor.SetSystemBlock(system);
        // The connection chain is skipped here, so the flags its 0x22 reply would bring are put
        // into the model directly. StartUpload relies on them to pick U02 and U07.
        const auto flags = processor.PresetFlags();
        model.SetPresetUsedFlags(flags);
    }

    // Hands one frame to the processor and its answers to the procedure.
    void Deliver(const Bytes& frame)
    {
        Wire wire;
        processor.Receive(frame, wire);
        // OnFrame takes whole frames, so the raw answer bytes are cut first. Commands sent from
        // within OnFrame are just recorded in owner.sent and Run gets to them later, so deliveries
        // do not nest.
        fakeproc::FrameCutter cutter;
        cutter.Feed(wire.bytes, [this](const Bytes& reply) { procedure.OnFrame(reply); });
    }

    // The processor answers every command sent, in order, until the chain
    // stops or a command matches hold; that one stays unanswered.
    void Run(const std::function<bool(const Sent&)>& hold = {})
    {
        // The size is read again on each pass because Deliver can add commands. The guard ends a
        // chain that keeps feeding itself; the longest one expected here, the factory reset, needs
        // 56.
        for (int guard = 0; answered < owner.sent.size() && guard < 5000; ++guard) {
            // Taken by value, since the list can grow and move its elements during Deliver.
            const Sent cmd = owner.sent[answered];
            // Returns before answered moves on, so a later Run() without hold begins with the held
            // command and delivers its late answer.
            if (hold && hold(cmd))
                return;
            ++answered;
            Deliver(EncodeFrame(WireCmd(cmd)));
        }
    }

    // Every call but the sends and the bar's moves, which are checked apart.
    Calls Milestones() const
    {
        Calls out;
        // "open progress ..." and "close progress" do not start with either prefix and therefore
        // stay in.
        std::ranges::copy_if(owner.calls, std::back_inserter(out), [](const std::string& call) {
            return !call.starts_with("send ") && !call.starts_with("progress ");
        });
        return out;
    }

    std::vector<Sent> Series(int code, int first, int last, const std::function<Bytes(int)>& payload) const
    {
        std::vector<Sent> out;
        // last is included: ReadBlocks(0x28, 20) yields 21 requests.
        for (int n = first; n <= last; ++n)
            out.push_back(Cmd(code, payload(n)));
        return out;
    }
    static void Append(std::vector<Sent>& to, const std::vector<Sent>& more) { to.insert(to.end(), more.begin(), more.end()); }

    std::vector<Sent> ReadBlocks(int code, int last) const
    {
        return Series(code, 0, last, [](int b) { return B({b}); });
    }

    std::vector<Sent> ExpectedUpload() const
    {
        // The system block comes first, then a select and 21 block reads for each of U02 and U07,
        // then the closing 0x12: 46 commands.
        std::vector<Sent> out{Cmd(0x19, B({0, 0, 18})), Cmd(0x24, B({2}))};
        Append(out, ReadBlocks(0x28, 20));
        out.push_back(Cmd(0x24, B({7})));
        Append(out, ReadBlocks(0x28, 20));
        out.push_back(Cmd(0x12, {}, false));
        return out;
    }

    std::vector<Sent> ExpectedDownload(const PresetFiles::UnitFile& file) const
    {
        Bytes system = B({1, 0, 17});
        // The first byte stays out, since the processor keeps its own. That leaves 17 bytes of the
        // block to follow the three set above.
        system.insert(system.end(), file.systemBlock.begin() + 1, file.systemBlock.end());
        std::vector<Sent> out{Cmd(0x23), Cmd(0x1A, system)};
        // Fixed to 2 and 7, so the file passed in has to hold exactly these presets.
        for (int n : {2, 7}) {
            const auto& record = file.records[static_cast<std::size_t>(n - 1)];
            Append(out, Series(0x25, 0, 20, [&](int b) {
                       // This payload counts presets from zero, so U02 goes out as 1, whereas the
                       // upload selects it as 2.
                       Bytes payload = B({b, n - 1});
                       // Skips the preset number at the front of the record. Block 0 covers bytes
                       // 1 to 50 and block 20 bytes 1001 to 1050.
                       const auto from = record.begin() + 1 + 50 * b;
                       payload.insert(payload.end(), from, from + 50);
                       return payload;
                   }));
        }
        out.push_back(Cmd(0x04));
        return out;
    }
};

bool IsCode(const Sent& cmd, int code, std::optional<int> arg = {})
{
    // Once an argument is asked for, a command without payload does not match. The check for empty
    // has to come first, because payload[0] would read past the end.
    return cmd.code == code && (!arg || (!cmd.payload.empty() && cmd.payload[0] == *arg));
}

// Holds the nth command of the code (and first byte) sent.
std::function<bool(const Sent&)> Nth(int n, int code, std::optional<int> arg = {})
{
    // The count lives in the returned object and rises for matching commands alone. Nth(22, 0x25)
    // stops at the first block of the second preset, as the first preset takes 21. A used
    // predicate does not start over, so a new run needs a new one.
    return [n, code, arg, seen = 0](const Sent& cmd) mutable { return IsCode(cmd, code, arg) && ++seen == n; };
}

TEST_F(PresetChainTest, ChainsSendTheirCommandsInOrder)
{
    const PresetFiles::UnitFile file = FileWith({2, 7});
    std::vector<Sent> recall{Cmd(0x20, B({0}))};
    Append(recall, ReadBlocks(0x27, 21));
    recall.push_back(Cmd(0x12, {}, false));
    // After the reset the chain reads the unit again: flags, current preset, 30 names and 22
    // parameter blocks.
    std::vector<Sent> reset{Cmd(0x23), Cmd(0x22), Cmd(0x14)};
    Append(reset, ReadBlocks(0x29, 29));
    Append(reset, ReadBlocks(0x27, 21));
    reset.push_back(Cmd(0x12, {}, false));
    const Bytes name(StoreName.begin(), StoreName.end());

    struct Row {
        const char* what;
        std::function<void()> start;
        std::vector<Sent> sent;
        Calls milestones;
        // Left empty where the final position is not compared.
        std::optional<int> finalProgress;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"store into U05", [&] { procedure.StartStore(4, StoreName); },
         {Cmd(0x26, name), Cmd(0x21, B({5})), Cmd(0x12, {}, false)},
         {"current preset 5", "reply timeout 10000", "open progress SID_STORE_PRESET 2", "reply timeout 10000",
          "close progress", "start level poll"},
         2,
         [&] {
             // StartStore(4, ...) fills slot 5: its argument counts from zero, while the 0x21
             // payload, the owner's current preset and the processor's slots show 5.
             const auto slot = processor.Slot(5);
             EXPECT_EQ(slot[0], 0xFF);
             EXPECT_TRUE(std::equal(name.begin(), name.end(), slot.begin() + Layout::PresetName));
         }},
        {"recall F00",
         [&] {
             model.SetGain(0, 0x123);  // the recall must bring the processor's settings back
             procedure.StartRecall(0);
         },
         recall,
         {"reply timeout 10000", "current preset 0", "open progress SID_LOAD_PRESET 22", "reply timeout 5000",
          "close progress", "refresh", "start level poll", "ready"},
         22, [&] { EXPECT_EQ(model.Image(), processor.Image()); }},
        {"factory reset",
         [&] {
             // The change stays in the model, because the host's commands are not delivered in
             // this row. The images can match again only if the parameter blocks were really read.
             model.SetGain(0, 0x123);
             procedure.StartFactoryReset();
         },
         reset,
         {"reply timeout 10000", "reply timeout 5000", "open progress SID_UPLOAD_PARAMETER 22", "current preset 0",
          "close progress", "refresh", "start level poll", "ready"},
         22, [&] { EXPECT_EQ(model.Image(), processor.Image()); }},
        {"upload of U02 and U07", [&] { EXPECT_TRUE(procedure.StartUpload()); }, ExpectedUpload(),
         {"open progress SID_UPLOAD_PRESET 2", "reply timeout 5000", "reply timeout 5000", "close progress",
          "upload complete"},
         1,
         [&] {
             EXPECT_TRUE(std::ranges::equal(model.SystemBlock(), processor.SystemBlock()));
             for (int n : {2, 7}) {
                 const auto stored = model.StoredPreset(n);
                 const auto slot = processor.Slot(n);
                 EXPECT_EQ(stored[0], n);
                 EXPECT_TRUE(std::equal(slot.begin(), slot.end(), stored.begin() + 1)) << "U0" << n;
             }
             EXPECT_EQ(procedure.UploadPreset(), LConnection::NoUploadPreset);
         }},
        {"download of records 2 and 7", [&] { procedure.StartDownload(file); }, ExpectedDownload(file),
         {"reply timeout 10000", "open progress SID_DOWNLOAD_PRESET 42", "close progress", "download complete"},
         std::nullopt,
         [&] {
             for (int n : {2, 7}) {
                 const auto& record = file.records[static_cast<std::size_t>(n - 1)];
                 const auto slot = processor.Slot(n);
                 EXPECT_TRUE(std::equal(slot.begin(), slot.end(), record.begin() + 1)) << "U0" << n;
             }
             const auto system = processor.SystemBlock();
             EXPECT_EQ(system[0], 0x40);  // the first byte is the processor's own
             EXPECT_TRUE(std::equal(system.begin() + 1, system.end(), file.systemBlock.begin() + 1));
             EXPECT_FALSE(procedure.IsDownloading());
         }},
        {"end of a preset file load",
         [&] {
             ImageBytes loaded = model.Image();
             loaded[Layout::InputMute] = 0x05;
             // A failing assert leaves this lambda, not the test, so the row still goes on to Run
             // and its checks.
             ASSERT_TRUE(model.LoadPreset(std::span(loaded).subspan(Layout::PresetName, LUnitControl::PresetBodySize)));
             ASSERT_EQ(host.sent.size(), 221u);
             // Has to come before the deliveries below, since acknowledges move the bar only
             // during a load. The 221 commands bring it to 221, well past 10, so the level reply
             // to the 0x40 sent here can end the load.
             procedure.StartFileLoad();
             // The queue sends the preset's commands before the closing poll.
             for (const RecordingHost::Sent& queued : host.sent)
                 Deliver(queued.frame);
         },
         {Cmd(0x40), Cmd(0x12, {}, false)}, {"open progress SID_DOWNLOAD_PARAMETER 230", "levels", "close progress"},
         221, [&] { EXPECT_FALSE(procedure.IsLoadingFile()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Prepare();
        row.start();
        Run();
        // The list still holds the chain from its first command, because Run steps through it by
        // index and takes nothing out.
        EXPECT_EQ(owner.sent, row.sent);
        EXPECT_EQ(Milestones(), row.milestones);
        if (row.finalProgress) {
            EXPECT_EQ(procedure.ProgressPosition(), *row.finalProgress);
        }
        EXPECT_EQ(procedure.PendingAck(), Ack::None);
        EXPECT_TRUE(procedure.IsAwaiting(Awaited::Nothing));
        row.check();
    }
}

TEST_F(PresetChainTest, RepliesNobodyAwaitsChangeNothing)
{
    const PresetFiles::UnitFile file = FileWith({2, 7});
    Bytes fullBlock(51, 0x5A);
    const auto block = [&](int b) {
        Bytes out = fullBlock;
        out[0] = static_cast<std::uint8_t>(b);
        return out;
    };
    Bytes shortBlock3 = block(3);
    // Leaves 50 bytes: the block number is the awaited one, but a data byte is missing.
    shortBlock3.pop_back();
    struct Stray {
        std::uint8_t code;
        Bytes payload;
    };
    // Used while an acknowledge is awaited, a moment at which none of these reply codes fits,
    // however well formed.
    const std::vector<Stray> common{{0x19, Bytes(18, 0x5A)}, {0x25, B({0})}, {0x28, block(0)}, {0x24, block(3)}};
    struct Row {
        const char* what;
        std::function<void()> start;
        std::function<bool(const Sent&)> hold;  // the reply held back while strays come in
        std::vector<Stray> strays;
        std::vector<Sent> sent;  // the whole chain, as if the strays never came
    };
    const Row rows[] = {
        {"upload, system block asked", [&] { procedure.StartUpload(); }, [](const Sent& c) { return IsCode(c, 0x19); },
         {{0x19, Bytes(17, 0x5A)}, {0x25, B({0})}, {0x28, block(0)}}, ExpectedUpload()},
        {"upload, block 3 of U02 asked", [&] { procedure.StartUpload(); },
         [](const Sent& c) { return IsCode(c, 0x28, 3); },
         {{0x28, block(2)}, {0x28, block(4)}, {0x28, block(20)}, {0x28, shortBlock3}, {0x19, Bytes(18, 0x5A)},
          {0x25, B({3})}, {0x24, block(3)}},
         ExpectedUpload()},
        {"upload, U07 selected", [&] { procedure.StartUpload(); }, [](const Sent& c) { return IsCode(c, 0x24, 7); },
         {{0x28, block(0)}, {0x28, block(20)}, {0x19, Bytes(18, 0x5A)}}, ExpectedUpload()},
        {"download, factory defaults asked", [&] { procedure.StartDownload(file); },
         [](const Sent& c) { return IsCode(c, 0x23); }, common, ExpectedDownload(file)},
        {"download, block 5 of U02 sent", [&] { procedure.StartDownload(file); },
         [](const Sent& c) { return IsCode(c, 0x25, 5); },
         {{0x25, B({4})}, {0x25, B({6})}, {0x25, B({20})}, {0x25, B({0})}, {0x28, block(5)}, {0x19, Bytes(18, 0x5A)}},
         ExpectedDownload(file)},
        {"store, name sent", [&] { procedure.StartStore(4, StoreName); }, [](const Sent& c) { return IsCode(c, 0x26); },
         common,
         {Cmd(0x26, Bytes(StoreName.begin(), StoreName.end())), Cmd(0x21, B({5})), Cmd(0x12, {}, false)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Prepare();
        row.start();
        Run(row.hold);
        // Fails if the hold matched nothing: the chain would have run to its end and the strays
        // would meet an idle procedure.
        ASSERT_LT(answered, owner.sent.size());

        const std::size_t calls = owner.calls.size();
        const Ack ack = procedure.PendingAck();
        const LConnection::AwaitedReply awaited = procedure.Awaiting();
        const int progress = procedure.ProgressPosition();
        const ImageBytes image = model.Image();
        const Bytes system(model.SystemBlock().begin(), model.SystemBlock().end());
        const auto u02 = model.StoredPreset(2);
        const Bytes stored(u02.begin(), u02.end());
        for (const Stray& stray : row.strays) {
            SCOPED_TRACE(testing::Message() << "stray 0x" << std::hex << int(stray.code));
            // Encoded directly instead of coming from the processor, whose state stays in step
            // with the held command.
            Reply(stray.code, stray.payload);
            EXPECT_EQ(owner.calls.size(), calls);
            EXPECT_EQ(procedure.PendingAck(), ack);
            EXPECT_EQ(procedure.Awaiting(), awaited);
            EXPECT_EQ(procedure.ProgressPosition(), progress);
        }
        EXPECT_EQ(model.Image(), image);
        EXPECT_TRUE(std::ranges::equal(model.SystemBlock(), system));
        EXPECT_TRUE(std::ranges::equal(model.StoredPreset(2), stored));

        Run();
        EXPECT_EQ(owner.sent, row.sent);
    }
}

TEST_F(PresetChainTest, BrokenDownloadReportsWhatWasWritten)
{
    const PresetFiles::UnitFile file = FileWith({2, 7});
    // hold: the command whose reply never comes before the link closes.
    struct Row {
        const char* what;
        bool start;
        std::function<bool(const Sent&)> hold;
        std::optional<Calls> report;  // what Reset tells before it forgets
    };
    // Counts through both presets: 1 to 21 belong to U02, 22 to 42 to U07. With block 21
    // unanswered, U02 is still reported as not written, although 20 of its blocks were
    // acknowledged.
    const auto nthBlock = [](int n) { return Nth(n, 0x25); };
    const Row rows[] = {
        {"nothing running", false, {}, std::nullopt},
        {"factory defaults unanswered", true, [](const Sent& c) { return IsCode(c, 0x23); },
         Calls{"download interrupted, written, not written 2 7"}},
        {"system block unanswered", true, [](const Sent& c) { return IsCode(c, 0x1A); },
         Calls{"download interrupted, written, not written 2 7"}},
        {"first block of U02 unanswered", true, nthBlock(1), Calls{"download interrupted, written, not written 2 7"}},
        {"last block of U02 unanswered", true, nthBlock(21), Calls{"download interrupted, written, not written 2 7"}},
        {"U02 written, U07 not begun", true, nthBlock(22), Calls{"download interrupted, written 2, not written 7"}},
        {"U02 written, U07 half way", true, nthBlock(32), Calls{"download interrupted, written 2, not written 7"}},
        {"last block of U07 unanswered", true, nthBlock(42), Calls{"download interrupted, written 2, not written 7"}},
        {"after the normal end", true, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Prepare();
        if (row.start)
            procedure.StartDownload(file);
        Run(row.hold);
        // The calls alone are dropped. owner.sent has to stay whole, because answered is an index
        // into it and the held command is still to be delivered.
        owner.calls.clear();

        procedure.Reset();
        Calls expected = row.report.value_or(Calls{});
        // Reset makes these three calls with or without a download, and after the report if there
        // is one.
        for (const char* call : {"withdraw unlock prompt", "stop level poll", "close progress"})
            expected.emplace_back(call);
        EXPECT_EQ(owner.calls, expected);
        EXPECT_FALSE(procedure.IsDownloading());

        // The held reply arrives late: the download stays ended, and a
        // second close reports nothing more.
        owner.calls.clear();
        const std::size_t sent = owner.sent.size();
        Run();
        EXPECT_EQ(owner.sent.size(), sent);
        EXPECT_TRUE(owner.calls.empty());
        procedure.Reset();
        EXPECT_EQ(owner.calls, (Calls{"withdraw unlock prompt", "stop level poll", "close progress"}));
    }
}

TEST_F(PresetChainTest, UploadCompletesOnlyWithItsLastBlock)
{
    // No user preset: nothing is sent, the window says so.
    model.SetPresetUsedFlags(Bytes(30, 0));
    EXPECT_FALSE(procedure.StartUpload());
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(procedure.UploadPreset(), LConnection::NoUploadPreset);

    model.SetPresetUsedFlags(processor.PresetFlags());
    const std::function<bool(const Sent&)> holds[] = {
        [](const Sent& c) { return IsCode(c, 0x19); },
        [](const Sent& c) { return IsCode(c, 0x24, 7); },
        Nth(2, 0x28, 20),  // the last block of U07
    };
    for (std::size_t i = 0; i < std::size(holds); ++i) {
        SCOPED_TRACE(i);
        Prepare();
        ASSERT_TRUE(procedure.StartUpload());
        Run(holds[i]);
        ASSERT_LT(answered, owner.sent.size());
        // The answer to the held command comes after this. In the third case it is the last block
        // of U07, which would have completed the upload had Reset not ended it.
        procedure.Reset();
        // The processor answers what it was asked before the link broke.
        Run();
        // The calls are kept from Prepare on, so a completion reported before the break would fail
        // here too.
        EXPECT_EQ(std::ranges::count(owner.calls, std::string("upload complete")), 0);
        EXPECT_EQ(procedure.UploadPreset(), LConnection::NoUploadPreset);
    }
}

}  // namespace
