#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The texts the channel editors show for a control position. The patterns
// are fixed: numbers always take a point, whatever the user's locale.
namespace DisplayText {

// Cut-filter fields after a refresh: "%4.2fKHz" from 1 kHz up, "%4.1fHz" below.
QString CutFrequency(double hz);
// The EQ parameter bar and a moved cut filter: the same with a blank before
// the Hz figure (" 19.7Hz").
QString BarFrequency(double hz);
// Channel gain track bar, -280..120: "+12.0dB", "-20.0dB", "-60.0dB".
QString Gain(int position);
// EQ gain track bar, 0..240 with 120 = 0 dB: "+0.0dB", "-2.5dB".
QString EqGain(int position);
// EQ Q track bar: "%3.2f" of the band panels' Q value at the position.
QString EqQ(int position);
// Gate or compressor threshold, half-dB positions: "%+1.1fdB".
QString Threshold(int position);
// Gate attack, release and hold: "%dms" of position + 1.
QString GateTime(int position);
// Compressor attack and release: "%3dms" of position + 1.
QString CompTime(int position);
// Compressor ratio index 0..15: "1:2.5", or "Limit" for 15. An index outside
// the table shows its nearest entry.
QString Ratio(int index);
// Compressor knee: "%ddB".
QString Knee(int position);
// Delay in samples at 96 kHz in unit 0 ms, 1 m or 2 ft ("%4.3fms").
// A unit outside 0..2 shows as the nearest one.
QString Delay(int samples, int unit);

// Decodes a name the processor keeps in a fixed number of bytes (8 for a
// channel, 14 for a preset) in the locale's 8-bit encoding: it ends at the
// first NUL or at the field's end, and a character whose bytes the field
// cuts off is dropped.
QString StoredName(std::span<const std::uint8_t> bytes);

// "F00" for the factory preset, "U01".."U30" for the user presets.
QString PresetNumber(int preset);
// The other way: the text in the locale's encoding, at most size bytes, cut
// before the first character that would not fit whole. Not padded.
std::string NameBytes(const QString& text, std::size_t size);

}  // namespace DisplayText

// The compressor's ratio steps: the up-down position is the index. The
// last entry is the limiter, drawn as a ratio just above 1:20.
namespace CompRatio {
inline constexpr int Count = 16;
inline constexpr int Limit = 15;
inline constexpr std::array<const char*, Count> Text{"1.0", "1.1", "1.3", "1.5", "1.7", "2.0", "2.5", "3.0",
                                                     "3.5", "4.0", "5.0", "6.0", "8.0", "10",  "20",  "Limit"};
inline constexpr std::array<double, Count> Value{1.0, 1.1, 1.3, 1.5, 1.7, 2.0,  2.5,  3.0,
                                                 3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1};
}  // namespace CompRatio

// What a value typed into a compressor or gate field means. Each reader
// answers the control's new position, already clamped to the range it is
// given, or nothing when the text is refused; whether the entry changes
// anything is the caller's comparison with the current position. The text
// is read without the locale: a comma is a decimal point in decibel fields,
// and time fields take whole milliseconds.
namespace DynamicsEntry {

// The knee field taken with Enter admits neither a comma nor a blank;
// every other decibel entry admits both.
enum class Admit { CommaAndBlank, NoCommaOrBlank };

// A decibel text ("-12.5dB", " 3,5", "+10") in tenths of a decibel, rounded
// to one decimal. Refused: no digit before the decimal point, a decimal
// point not followed by a digit, more than one decimal point or minus sign,
// any other character than digits, point, comma, signs and blanks.
std::optional<int> DecibelTenths(const QString& text, Admit admit = Admit::CommaAndBlank);
// Threshold bars count half decibels; the value is clamped to -90..+20 dB
// and truncated toward zero to the bar's step, then to the bar's range.
std::optional<int> ThresholdPosition(const QString& text, int minPosition, int maxPosition);
// Knee up-down, whole decibels 0..12, truncated toward zero.
std::optional<int> KneePosition(const QString& text, Admit admit);
// Ratio up-down: "1:4.0" or "4"; the index of the first ratio of the table
// not below the typed one, the limiter for anything above 1:20.
std::optional<int> RatioIndex(const QString& text);
// Attack, release and hold bars hold milliseconds - 1: the leading whole
// number of milliseconds ("12.7" is 12), clamped to minPosition + 1 ..
// maxPosition + 1.
std::optional<int> TimePosition(const QString& text, int minPosition, int maxPosition);

}  // namespace DynamicsEntry
