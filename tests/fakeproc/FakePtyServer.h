#pragma once

#include <termios.h>

#include <atomic>
#include <string>
#include <thread>

namespace fakeproc {

class FakeProcessor;

// Serves a FakeProcessor on a pseudo-terminal: the editor opens SlavePath()
// as its serial port, and a thread of the server reads the master side,
// feeds the processor and writes its replies back. The slave is raw, and the
// server keeps it open itself, so that the editor may close and open it
// again as often as it likes. It starts as a cooked terminal at another
// speed and framing: the editor has to set it up.
//
// Faults::closeAfterFrames closes the terminal, as an unplugged adapter
// would: the editor's port then hangs up, and the path is gone.
class FakePtyServer {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    explicit FakePtyServer(FakeProcessor& processor);
    ~FakePtyServer();
    FakePtyServer(const FakePtyServer&) = delete;
    FakePtyServer& operator=(const FakePtyServer&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // The terminal's settings as they are now, whoever set them.
    termios Settings() const;
    // True once the terminal is closed, by a fault or by Stop.
    bool Closed() const { return closed_.load(); }
    // Closes the terminal and joins the thread; a pending late reply is dropped.
    void Stop();

private:
    void Run();
    void CloseTerminal();

    FakeProcessor& processor_;
    int master_ = -1;
    int slave_ = -1;
    int wakeFd_ = -1;
    std::string slavePath_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
    std::thread thread_;
};

}  // namespace fakeproc
