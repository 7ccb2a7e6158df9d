// The level reply through the window: the meters each channel's level and
// limiter bit light, the panels that follow a channel, and the ratio that
// keeps a limiter's lamps dark. The decoding itself is tested without a
// window (tests/link/LevelReadingTest.cpp).
#include "RepliesFixture.h"

#include "LProgressBar.h"
#include "LUpDown.h"

#include <QStringList>

#include <map>
#include <string>

namespace {

// Every meter the level reply writes, by name.
QStringList ReplyMeters()
{
    // The three names without a suffix are the panel meters that follow GateChannel and
    // CompChannel. The list comes to 3 + 4 * 3 + 8 * 5 = 55 names.
    QStringList names{QStringLiteral("pbLevelGateIn"), QStringLiteral("pbLevelCompOut"),
                      QStringLiteral("pbLimitCompOut")};
    for (const char* letter : {"A", "B", "C", "D"})
        for (const char* prefix : {"pbLevelBackupIn", "pbLevelIn", "pbLevelGateIn"})
            names << QString::fromLatin1(prefix) + QString::fromLatin1(letter);
    for (int n = 1; n <= 8; ++n)
        for (const char* prefix :
             {"pbLevelCompOut", "pbLevelBackupOut", "pbLevelOut", "pbLimitCompOut", "pbLimitBackupOut"})
            names << QString::fromLatin1(prefix) + QString::number(n);
    return names;
}

// One reply and what it must show. Channels 0 to 3 are inputs A to D and 4 to 11 are outputs 1 to
// 8, so output n is channel n + 3.
struct MeterRow {
    const char* what;
    std::map<int, Bytes> triples;  // channel -> d[3ch], d[3ch+1], d[3ch+2]
    // Bit n - 1 belongs to output n: 0x81 sets outputs 1 and 8, and 0x7E sets outputs 2 to 7.
    std::uint8_t limiters;
    std::map<int, int> ratios;  // output 1..8 -> udCompRatioOut position
    int gateChannel;
    int compChannel;
    // Leaving a meter out of this map is itself a check: it must then read 0.
    std::map<std::string, int> lit;  // every other meter shows 0
};

TEST_F(RepliesTest, LevelReplyDrivesTheMeters)
{
    // A triple holds the upper three bytes of a 32-bit float in the order second, first, third. 80
    // 3F 00 is therefore 0x3F800000, which is 1.0, and 23 3C D7 is 0x3C23D700, about 0.01.
    const Bytes unity = B({0x80, 0x3F, 0x00});         // 1.0: 0 dB
    const Bytes minus40 = B({0x23, 0x3C, 0xD7});       // 0.0099999: -40 dB
    const Bytes minus30 = B({0x01, 0x3D, 0x86});       // 0.0316219: -30 dB, between the outputs' marks
    const Bytes minusOne = B({0x80, 0xBF, 0x00});      // -1.0: no level
    const Bytes huge = B({0x7F, 0x7F, 0xFF});          // 3.4e38
    const Bytes tiny = B({0x00, 0x00, 0x01});          // a denormal: far below every mark
    // Input meters fill at 9 and output meters at 8, and their scales differ: the same -30 dB
    // gives 3 on an input and 2 on an output. A limiter lamp needs both its bit and a ratio
    // position above 0, which the last three rows take apart.
    const MeterRow rows[] = {
        {"silence", {}, 0x00, {}, 0, 4, {}},
        {"0 dB on input A, shown in the gate panel",
         {{0, unity}},
         0x00,
         {},
         0,
         4,
         {{"pbLevelBackupInA", 9}, {"pbLevelInA", 9}, {"pbLevelGateInA", 9}, {"pbLevelGateIn", 9}}},
        {"0 dB on input A, another gate channel", {{0, unity}}, 0x00, {}, 1, 4,
         {{"pbLevelBackupInA", 9}, {"pbLevelInA", 9}, {"pbLevelGateInA", 9}}},
        {"0 dB on output 1, shown in the compressor panel",
         {{4, unity}},
         0x00,
         {},
         0,
         4,
         {{"pbLevelCompOut1", 8}, {"pbLevelBackupOut1", 8}, {"pbLevelOut1", 8}, {"pbLevelCompOut", 8}}},
        {"-40 dB on input C and output 8",
         {{2, minus40}, {11, minus40}},
         0x00,
         {},
         2,
         11,
         {{"pbLevelBackupInC", 2},
          {"pbLevelInC", 2},
          {"pbLevelGateInC", 2},
          {"pbLevelGateIn", 2},
          {"pbLevelCompOut8", 2},
          {"pbLevelBackupOut8", 2},
          {"pbLevelOut8", 2},
          {"pbLevelCompOut", 2}}},
        {"-30 dB on input A and output 1",
         {{0, minus30}, {4, minus30}},
         0x00,
         {},
         0,
         4,
         {{"pbLevelBackupInA", 3},
          {"pbLevelInA", 3},
          {"pbLevelGateInA", 3},
          {"pbLevelGateIn", 3},
          {"pbLevelCompOut1", 2},
          {"pbLevelBackupOut1", 2},
          {"pbLevelOut1", 2},
          {"pbLevelCompOut", 2}}},
        {"negative and tiny values light nothing", {{1, minusOne}, {5, tiny}}, 0x00, {}, 1, 5, {}},
        {"a huge value fills the meter",
         {{3, huge}},
         0x00,
         {},
         0,
         4,
         {{"pbLevelBackupInD", 9}, {"pbLevelInD", 9}, {"pbLevelGateInD", 9}}},
        {"limiter of output 1 at ratio 1:1 stays dark", {}, 0x01, {{1, 0}}, 0, 4, {}},
        {"limiters of outputs 1 and 8 with a ratio",
         {},
         0x81,
         {{1, 3}, {8, 15}},
         0,
         11,
         {{"pbLimitCompOut1", 1}, {"pbLimitBackupOut1", 1}, {"pbLimitCompOut8", 1}, {"pbLimitBackupOut8", 1},
          {"pbLimitCompOut", 1}}},
        {"a ratio without its limiter bit", {}, 0x7E, {{1, 3}, {8, 3}}, 0, 4, {}},
    };

    w.Connected = 1;
    const QStringList meters = ReplyMeters();
    for (const MeterRow& row : rows) {
        SCOPED_TRACE(row.what);
        for (const QString& name : meters) {
            auto* meter = w.Find<LProgressBar>(name);
            ASSERT_NE(meter, nullptr) << name.toStdString();
            // A level no row expects, so a meter the reply missed shows.
            meter->SetPosition(5);
        }
        // The window is kept from row to row, so a ratio that the row does not name is put back to
        // 0 (1:1) instead of keeping the last row's value.
        for (int n = 1; n <= 8; ++n) {
            const auto it = row.ratios.find(n);
            w.Find<LUpDown>(QStringLiteral("udCompRatioOut%1").arg(n))->SetPosition(it == row.ratios.end() ? 0 : it->second);
        }
        // This lamp is not among the names of ReplyMeters. It starts lit so that a reply that
        // cleared it would show.
        auto* lamp = w.Find<LProgressBar>(QStringLiteral("pbLimitOut1"));
        lamp->SetPosition(1);
        // Both channels must be set before the reply, because the panel meters are filled while it
        // is handled.
        w.GateChannel = row.gateChannel;
        w.CompChannel = row.compChannel;

        // Twelve channels of three bytes take offsets 0 to 35 and the limiter byte is at 36, which
        // makes 37. Output 8, channel 11, ends at offset 35, just before the limiter byte.
        Bytes payload(37, 0);
        for (const auto& [ch, triple] : row.triples)
            std::copy(triple.begin(), triple.end(), payload.begin() + 3 * ch);
        payload[36] = row.limiters;
        Reply(0x40, payload);

        // The whole list is checked in each row, so a level that reaches a wrong channel's meter
        // fails as well as one that is missing.
        for (const QString& name : meters) {
            const auto it = row.lit.find(name.toStdString());
            EXPECT_EQ(w.Find<LProgressBar>(name)->Position(), it == row.lit.end() ? 0 : it->second)
                << name.toStdString();
        }
        // The output strip's own lamp is left to the meter reset.
        EXPECT_EQ(lamp->Position(), 1);
        EXPECT_TRUE(Take().empty());
    }
}

// The 36 byte case carries all twelve levels and lacks just the limiter byte, yet no part of it
// may be used. The offline case has the full length, so the connection alone decides there.
TEST_F(RepliesTest, LevelReplyIgnoredWhenShortOrOffline)
{
    struct Case {
        const char* what;
        int connected;
        std::size_t size;
    };
    const Case rows[] = {
        {"36 bytes", 1, 36},
        {"empty", 1, 0},
        {"not connected", 0, 37},
    };
    auto* meter = w.Find<LProgressBar>(QStringLiteral("pbLevelInA"));
    ASSERT_NE(meter, nullptr);
    for (const Case& row : rows) {
        SCOPED_TRACE(row.what);
        w.Connected = row.connected;
        // 4 is neither the 9 that 0 dB on input A would give nor the 0 of silence, so any use of
        // the payload moves the meter.
        meter->SetPosition(4);
        Bytes payload(row.size, 0);
        // The empty payload has no room for the triple. The temporary that B returns lives until
        // the end of the copy statement, so its iterator stays valid.
        if (row.size >= 3)
            std::copy_n(B({0x80, 0x3F, 0x00}).begin(), 3, payload.begin());
        Reply(0x40, payload);
        EXPECT_EQ(meter->Position(), 4);
    }
}

}  // namespace
