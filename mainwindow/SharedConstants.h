#pragma once

#include <QString>

#include <cstdint>

// Names and defaults that several windows share.
namespace Shared {
inline constexpr const char* ProgramTitle = "ZAN DSP Processor Editor";
inline constexpr const char* VersionText = "V1.03";
inline constexpr const char* DefaultDeviceAddress = "192.168.1.101";
inline constexpr std::uint32_t DefaultDeviceIp = 0xC0A80165;  // the same, first octet highest
inline constexpr std::uint16_t DevicePort = 9761;

// The window caption while offline: title, one blank, version.
inline QString OfflineCaption()
{
    return QString::fromLatin1(ProgramTitle) + QLatin1Char(' ') + QString::fromLatin1(VersionText);
}
}  // namespace Shared
