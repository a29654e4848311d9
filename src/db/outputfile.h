#pragma once
// The files the program writes for the user: project files, PDF packages, schedule CSV files. Each
// is replaced whole or not at all: the bytes go into a new file of a name no one else can hold,
// created in the target's folder, are flushed to the disk, and that file is then renamed over the
// target. Until the rename the previous file stays as it was; a name planted beside the target (a
// link, a file) is never opened. Only a regular file is ever replaced: a folder, a device or a
// pipe of the target's name is refused, and so is a link that leads to one of them or to nothing.
#include <QByteArray>
#include <QString>

namespace qv {

// Empty when path can take a file (it does not exist, or it is a regular file, through links
// too); otherwise the message that refuses it ("Could not write X: it is a device, not a
// file; nothing was written"). ReplaceFile refuses the same; a command asks first, before its work.
QString OutputTargetRefusal(const QString &path);

// Writes bytes as the new content of path. Returns an error text, empty on success; a full disk
// is named as such, and the text says the previous file was kept.
QString ReplaceFile(const QString &path, const QByteArray &bytes);

// The write call used for the bytes (::write unless a test replaces it to stand for a failing
// disk). Returns the previous one.
using FileWriteCall = long (*)(int fd, const void *data, unsigned long size);
FileWriteCall SetFileWriteCall(FileWriteCall call);

} // namespace qv
