/*
 * Turns a publisher key, built in or read from a file, into 32 raw bytes and checks detached
 * Ed25519 signatures with it through OpenSSL. A caller gets the key bytes from loadPublicKey() or
 * defaultPublicKey() and passes them to verifyEd25519(); no state is kept between the calls. A key
 * that could not be had is an empty array, which verifyEd25519() refuses by its length.
 */
#include "signature.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {
namespace {

constexpr qsizetype kKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

// The agency's update publisher key. Its private half is kept off this repository; releases are
// signed with scripts/sign-update.sh.
constexpr unsigned char kPublisherKey[kKeySize] = {
    0x3b, 0xa6, 0x3f, 0x6d, 0xf3, 0x71, 0x60, 0x2c, 0x9c, 0x33, 0xbc, 0xd3, 0x5b, 0xf5, 0xe2, 0x8c,
    0x63, 0xc3, 0x87, 0xb6, 0xa7, 0xbe, 0x98, 0x64, 0x04, 0x88, 0x27, 0x3b, 0x3f, 0x83, 0x6c, 0xda,
};

struct PkeyFree {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

} // namespace

QByteArray defaultPublicKey()
{
    return QByteArray(reinterpret_cast<const char *>(kPublisherKey), kKeySize);
}

QByteArray parsePublicKey(const QByteArray &fileData, QString *error)
{
    // The length alone decides: exactly 32 bytes are taken as the raw key. A raw key followed by a
    // newline has 33 bytes, goes to the PEM reader and is refused there.
    if (fileData.size() == kKeySize)
        return fileData;

    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(fileData.constData(), int(fileData.size())));
    Pkey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // A failed BIO, text that is not PEM and a PEM key of another type such as RSA all end here.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        if (error)
            *error = QStringLiteral("it is neither a raw 32-byte key nor a PEM Ed25519 public key");
        return {};
    }
    QByteArray raw(kKeySize, '\0');
    size_t length = size_t(raw.size());
    // length goes in as the room in raw and comes back as the number of bytes written, hence the
    // comparison after the call.
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()),
                                    &length) != 1 ||
        length != size_t(kKeySize)) {
        if (error)
            *error = QStringLiteral("its Ed25519 key could not be read");
        return {};
    }
    return raw;
}

QByteArray loadPublicKey(const QString &programDir, QString *error)
{
    const QString path = QDir(programDir).filePath(QString::fromLatin1(kPublicKeyFileName));
    auto fail = [error, &path](const QString &why) {
        if (error)
            *error = QStringLiteral("The publisher key file %1 %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return QByteArray();
    };
    // Opened without waiting (a pipe of that name answers nothing) and read only when it is a
    // regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT alone leads to the built-in key; EACCES, for instance, is reported.
        if (errno == ENOENT)
            return defaultPublicKey();
        return fail(
            QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    QFile file;
    struct stat info {};
    // The open descriptor is examined, not the name, so the file checked here is the one read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("cannot be used: it is not a regular file"));
    }
    // AutoCloseHandle hands fd to the QFile only when the open succeeds; after a failure it is
    // still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    }
    QString why;
    QByteArray raw = parsePublicKey(file.read(64 * 1024), &why);
    if (raw.isEmpty())
        return fail(QStringLiteral("cannot be used: %1").arg(why));
    return raw;
}

bool verifyEd25519(const QByteArray &rawKey, const QByteArray &signature, const uchar *message,
                   qsizetype length)
{
    // The negative length is refused because the cast to size_t below would make it a huge count.
    if (rawKey.size() != kKeySize || signature.size() != kSignatureSize || length < 0)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(rawKey.constData()),
        size_t(rawKey.size())));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx)
        return false;
    // Ed25519 signs the message itself, so no digest is named here.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // An empty message may come with a null pointer; a valid address with length 0 is passed
    // instead.
    static const uchar empty = 0;
    // Only 1 means a match; 0 and negative results both give false.
    return EVP_DigestVerify(
               ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), length > 0 ? message : &empty, size_t(length)) == 1;
}

} // namespace updater
