#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A serial device opened by its path (/dev/ttyUSB0, a pseudo-terminal's
// slave) and set to 115200 baud, 8 data bits, no parity, one stop bit, raw,
// with no flow control; every other setting of the port is left as found.
//
// termios rather than QSerialPort: the transport's reader waits on the port
// and on its own stop signal at once, which poll() on the descriptor does and
// QSerialPort's blocking waits cannot; and the link stays free of Qt.
//
// Open and Close run on the window thread while no other thread uses the
// port; in between, one thread may write while another reads.
class LSerialPort {
public:
    static constexpr std::chrono::milliseconds DefaultWriteBound{1000};
    // Far more than the largest frame takes at 115200 baud.
    static constexpr std::chrono::milliseconds DefaultDrainBound{200};

    LSerialPort() = default;
    ~LSerialPort();
    LSerialPort(const LSerialPort&) = delete;
    LSerialPort& operator=(const LSerialPort&) = delete;

    // False, with the port's path and the system's reason in error ("busy",
    // "no permission", "not a serial port"), when it cannot be opened or set.
    bool Open(const std::string& path, std::string& error);
    // Drops unread input and closes; output already written still goes out.
    void Close();
    // Waits until the port has sent what was written to it, but no longer
    // than bound (a port that cannot tell is taken as sent).
    void Drain(std::chrono::milliseconds bound = DefaultDrainBound);
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Writes all of bytes, waiting for room as needed, but no longer than
    // bound; returns the number written (short on an error or the bound).
    std::size_t Write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds bound = DefaultWriteBound);

    // The last component of a device path: "ttyUSB0" for "/dev/ttyUSB0".
    static std::string NameOf(const std::string& path);

private:
    int fd_ = -1;
};
