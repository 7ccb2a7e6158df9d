/*
 * Answers each question from one lstat of the name, so a path that cannot be looked up counts as a
 * no.
 */
#include "PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Lstat(const QString& path, struct stat& info)
{
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

namespace PrivateFolder {

bool IsPrivate(const QString& folder)
{
    struct stat info {};
    // Mode 0750 is refused: masked with 0077 it leaves 0050.
    return Lstat(folder, info) && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool Make(const QString& folder)
{
    // EEXIST also covers a file or symbolic link of that name, so the check below decides.
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    return IsPrivate(folder);
}

bool IsOwnSocket(const QString& path)
{
    struct stat info {};
    return Lstat(path, info) && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace PrivateFolder
