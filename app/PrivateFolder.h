#pragma once

#include <QString>

// Files that no other local user can reach or plant. Every check looks at
// the name itself (lstat): a symbolic link is never followed, and so never
// trusted.
namespace PrivateFolder {

// A folder owned by this user that its group and others can neither read,
// enter nor write.
bool IsPrivate(const QString& folder);

// Creates the folder with mode 0700 when it is missing; true when the folder
// is then private (one made earlier by another user is left alone).
bool Make(const QString& folder);

// A socket owned by this user.
bool IsOwnSocket(const QString& path);

}  // namespace PrivateFolder
