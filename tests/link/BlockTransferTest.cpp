/*
 * Checks how block replies build up the current settings and the stored presets. A reply is a
 * block number and data, of which up to 50 bytes go into a receive area at 50 times that number.
 * Block 21 ends a read of the current settings and brings the area into the image; block 20 ends a
 * read of a preset and stores the slot number and the area as a 1,055-byte record. Both reads
 * share the area, so a record's last four bytes come from an earlier full read.
 */
#include "LUnitControl.h"
#include "RecordingHost.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testimg::DiffOffsets;

// Area contents of a full parameter read and of a stored preset.
std::uint8_t ReadPattern(std::size_t i) { return static_cast<std::uint8_t>((i * 13 + 5) & 0xFF); }
// Differs from ReadPattern at offsets 1051 to 1053 (116 against 100 at 1051), so a record tail
// taken from the wrong read shows up.
std::uint8_t SlotPattern(std::size_t i) { return static_cast<std::uint8_t>((i * 29 + 101) & 0xFF); }

// Block 3, for example, holds the pattern for area offsets 150 to 199. Block 21 gets 50 bytes as
// well, though only its first four lie within the 1,054-byte image.
Bytes BlockPayload(std::size_t block, std::uint8_t (*pattern)(std::size_t), std::size_t count = 50)
{
    Bytes p{static_cast<std::uint8_t>(block)};
    for (std::size_t i = 0; i < count; ++i)
        p.push_back(pattern(50 * block + i));
    return p;
}

Bytes Filled(std::uint8_t block, std::size_t count, std::uint8_t value)
{
    Bytes p(count + 1, value);
    p[0] = block;
    return p;
}

// The image after a full read: bytes 0 and 1 are never taken from it.
testimg::Image ReadImage()
{
    // Starts as zeros, which is what bytes 0 and 1 keep; the pattern would have put 0x05 and 0x12
    // there.
    testimg::Image img{};
    for (std::size_t i = 2; i < 1054; ++i)
        img[i] = ReadPattern(i);
    return img;
}

class BlockTransfer : public ::testing::Test {
protected:
    void ReadAll()
    {
        for (std::size_t b = 0; b < 22; ++b)
            model.ReceiveCurrentBlock(BlockPayload(b, ReadPattern));
        ASSERT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
    }
    void ReadSlot(int slot)
    {
        for (std::size_t b = 0; b < 21; ++b)
            model.ReceiveSlotBlock(slot, BlockPayload(b, SlotPattern));
    }
    // Record of a slot read after ReadAll(): the preset's 1,050 bytes, then
    // the EQ-bypass words of the last full read.
    static Bytes SlotRecord(int slot)
    {
        Bytes r{static_cast<std::uint8_t>(slot)};
        for (std::size_t i = 0; i < 1050; ++i)
            r.push_back(SlotPattern(i));
        for (std::size_t i = 1050; i < 1054; ++i)
            r.push_back(ReadPattern(i));
        return r;
    }
    Bytes Stored(int slot) const
    {
        const auto rec = model.StoredPreset(slot);
        return Bytes(rec.begin(), rec.end());
    }

    // Must stand before model, whose constructor takes it: members are built in this order.
    RecordingHost host;
    LUnitControl model{host};
};

TEST_F(BlockTransfer, ImageChangesOnlyWithTheLastBlock)
{
    for (std::size_t b = 0; b < 21; ++b) {
        model.ReceiveCurrentBlock(BlockPayload(b, ReadPattern));
        ASSERT_EQ(DiffOffsets(model.Image(), testimg::Default()), std::vector<std::size_t>{}) << "block " << b;
    }
    model.ReceiveCurrentBlock(BlockPayload(21, ReadPattern));
    EXPECT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
    EXPECT_EQ(model.Image()[0], 0x00);
    EXPECT_EQ(model.Image()[1], 0x00);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(BlockTransfer, BlocksInAnyOrder)
{
    // Runs b from 20 down to 0; the check comes before the decrement because an unsigned b is
    // never below zero. Block 21 stays last, as its arrival is what updates the image.
    for (std::size_t b = 21; b-- > 0;)
        model.ReceiveCurrentBlock(BlockPayload(b, ReadPattern));
    model.ReceiveCurrentBlock(BlockPayload(21, ReadPattern));
    EXPECT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
}

TEST_F(BlockTransfer, CurrentBlockRepliesOutsideTheRequestChangeNothing)
{
    ReadAll();
    for (const Bytes& p : {Filled(22, 50, 0xEE), Filled(23, 50, 0xEE), Filled(0xFF, 50, 0xEE), Filled(100, 60, 0xEE),
                           Bytes{}})
        model.ReceiveCurrentBlock(p);
    EXPECT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
    // Another block 21 brings the area into the image again, so a stray byte that the replies
    // above had left there would now show.
    model.ReceiveCurrentBlock(BlockPayload(21, ReadPattern));
    EXPECT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
}

TEST_F(BlockTransfer, AtMostFiftyBytesOfABlockAreStored)
{
    ReadAll();
    // Without the limit, the 60 bytes would run on into offsets 200 to 209, which belong to block
    // 4.
    model.ReceiveCurrentBlock(Filled(3, 60, 0xEE));
    model.ReceiveCurrentBlock(Filled(21, 60, 0xDD));
    testimg::Image expected = ReadImage();
    for (std::size_t i = 150; i < 200; ++i)
        expected[i] = 0xEE;
    for (std::size_t i = 1050; i < 1054; ++i)
        expected[i] = 0xDD;
    EXPECT_EQ(DiffOffsets(model.Image(), expected), std::vector<std::size_t>{});
}

TEST_F(BlockTransfer, AShortLastBlockStoresWhatItHas)
{
    ReadAll();
    // Two data bytes are enough to end the read: 1050 and 1051 change, while 1052 and 1053 keep
    // their values from the read before.
    model.ReceiveCurrentBlock(Bytes{21, 0xAA, 0xBB});
    testimg::Image expected = ReadImage();
    expected[1050] = 0xAA;
    expected[1051] = 0xBB;
    EXPECT_EQ(DiffOffsets(model.Image(), expected), std::vector<std::size_t>{});
}

TEST_F(BlockTransfer, SlotRecordIsStoredAfterBlock20)
{
    ReadAll();
    for (std::size_t b = 0; b < 20; ++b) {
        model.ReceiveSlotBlock(7, BlockPayload(b, SlotPattern));
        // A slot that has no record yet reads as all zeros, its number byte included.
        ASSERT_EQ(Stored(7), Bytes(1055, 0x00)) << "block " << b;
    }
    model.ReceiveSlotBlock(7, BlockPayload(20, SlotPattern));
    EXPECT_EQ(Stored(7), SlotRecord(7));
    // The image is the current settings' and stays so.
    EXPECT_EQ(DiffOffsets(model.Image(), ReadImage()), std::vector<std::size_t>{});
    for (int slot = 1; slot <= 30; ++slot) {
        if (slot != 7) {
            EXPECT_EQ(Stored(slot), Bytes(1055, 0x00)) << "slot " << slot;
        }
    }

    // Slots 30 and 1 are the ends of the valid range. Both records get the same tail, so reading
    // presets leaves area bytes 1050 to 1053 alone.
    ReadSlot(30);
    EXPECT_EQ(Stored(30), SlotRecord(30));
    ReadSlot(1);
    EXPECT_EQ(Stored(1), SlotRecord(1));
}

TEST_F(BlockTransfer, SlotBlockRepliesOutsideTheRequestChangeNothing)
{
    ReadAll();
    ReadSlot(7);
    // Block 21 belongs to no stored preset: it must not reach area bytes
    // 1050..1053, which the next record takes.
    for (const Bytes& p : {Filled(21, 50, 0xEE), Filled(22, 50, 0xEE), Filled(0xFF, 60, 0xEE), Bytes{}})
        model.ReceiveSlotBlock(7, p);
    EXPECT_EQ(Stored(7), SlotRecord(7));
    // The record of slot 7 is already stored and would not show a changed area; a new read into
    // slot 8 takes up the tail bytes and does.
    ReadSlot(8);
    EXPECT_EQ(Stored(8), SlotRecord(8));
}

TEST_F(BlockTransfer, SlotBlockKeepsAtMostFiftyBytes)
{
    ReadAll();
    for (std::size_t b = 0; b < 20; ++b)
        model.ReceiveSlotBlock(4, BlockPayload(b, SlotPattern));
    model.ReceiveSlotBlock(4, Filled(20, 60, 0xEE));
    Bytes expected = SlotRecord(4);
    // Area offset i sits at 1 + i in the record, behind the slot number. The tail from 1050 on
    // stays as it was, though 60 bytes would have reached offset 1059.
    for (std::size_t i = 1000; i < 1050; ++i)
        expected[1 + i] = 0xEE;
    EXPECT_EQ(Stored(4), expected);
}

TEST_F(BlockTransfer, SlotOutsideOneToThirtyStoresNoRecord)
{
    ReadAll();
    // Each of these is a complete read, so the slot number alone keeps a record from being stored.
    for (int slot : {0, 31, -1, 255})
        ReadSlot(slot);
    for (int slot = 1; slot <= 30; ++slot)
        EXPECT_EQ(Stored(slot), Bytes(1055, 0x00)) << "slot " << slot;
}

TEST_F(BlockTransfer, SystemBlockIsCutTo18Bytes)
{
    Bytes first(18);
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<std::uint8_t>(0x40 + i);
    model.SetSystemBlock(first);
    EXPECT_EQ(Bytes(model.SystemBlock().begin(), model.SystemBlock().end()), first);

    Bytes longer(30);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = static_cast<std::uint8_t>(0x80 + i);
    model.SetSystemBlock(longer);
    EXPECT_EQ(Bytes(model.SystemBlock().begin(), model.SystemBlock().end()),
              (Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
                     0x90, 0x91}));

    // A short reply replaces only the bytes it has.
    model.SetSystemBlock(Bytes{0x01, 0x02});
    // With no bytes at all, the two just set and the 16 left from the longer reply stay.
    model.SetSystemBlock(Bytes{});
    EXPECT_EQ(Bytes(model.SystemBlock().begin(), model.SystemBlock().end()),
              (Bytes{0x01, 0x02, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
                     0x90, 0x91}));
    EXPECT_TRUE(host.sent.empty());
}

}  // namespace
