#pragma once

#include <QByteArray>
#include <QString>

// Authenticity of the release manifest: a detached Ed25519 signature ("<package>.manifest.sig",
// the raw 64 signature bytes) over the manifest's bytes, checked against the publisher's public
// key.
namespace updater {

// Key file in the program's folder that replaces the built-in publisher key: either the raw
// 32 key bytes or a PEM "PUBLIC KEY" block holding an Ed25519 key.
inline constexpr char kPublicKeyFileName[] = "QVAutoUpdate.pub";

// The publisher key built into the program (raw 32 bytes).
QByteArray defaultPublicKey();

// Raw 32-byte key from the contents of a key file; empty with `error` set when unusable.
QByteArray parsePublicKey(const QByteArray &fileData, QString *error);

// The key file of `programDir` when it exists, the built-in key otherwise. A key file that
// exists but cannot be used is an error, never a silent fall-back to the built-in key.
QByteArray loadPublicKey(const QString &programDir, QString *error);

// True when `signature` is a valid Ed25519 signature of `message` by `rawKey`.
bool verifyEd25519(const QByteArray &rawKey, const QByteArray &signature, const uchar *message,
                   qsizetype length);

} // namespace updater
