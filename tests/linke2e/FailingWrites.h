#pragma once

// Ways to make a file's writes fail, as on a nearly full disk or USB stick.

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// No file of this process grows past bytes while it lives: RLIMIT_FSIZE, with
// SIGXFSZ ignored so that the write fails instead of the signal ending the
// process. Both belong to the whole process, so it is held only around the
// write under test and both are put back as they were.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        if (previous_ != SIG_ERR)
            std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsSet() const { return set_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_ERR;
    bool set_ = false;
};

// A small tmpfs of its own mounted at a new folder, in the test's mount
// namespace (the sandbox's, where the tests run as root of a user
// namespace); unmounted when it goes.
class SmallDisk {
public:
    static constexpr int Pages = 64;

    explicit SmallDisk(const QString& at) : at_(at.toLocal8Bit())
    {
        if (!QDir().mkpath(at)) {
            error_ = "cannot make " + at.toStdString();
            return;
        }
        const std::string options = "size=" + std::to_string(Pages * PageSize()) + ",mode=0700";
        mounted_ = ::mount("tmpfs", at_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_)
            error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    // Takes every free page with the file filler, then gives freePages back.
    bool Fill(const QString& filler, int freePages) const
    {
        const QByteArray path = filler.toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const std::string page(static_cast<std::size_t>(PageSize()), '\xAA');
        off_t size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, page.data(), page.size());
            if (n <= 0)
                break;
            size += n;
        }
        const bool full = errno == ENOSPC;
        const off_t kept = size - static_cast<off_t>(freePages) * PageSize();
        const bool freed = kept >= 0 && ::ftruncate(fd, kept) == 0;
        ::close(fd);
        return full && freed;
    }

    static long PageSize() { return ::sysconf(_SC_PAGESIZE); }

private:
    QByteArray at_;
    bool mounted_ = false;
    std::string error_;
};
