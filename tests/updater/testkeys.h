/*
 * Makes a fresh Ed25519 key pair in memory and hands out the public half raw or as PEM, the
 * private half as PEM, and signatures made with it. The constructor generates the key once and the
 * other methods read that one object, so a signature matches the public key taken from the same
 * instance. Separate instances hold different keys, which lets a test sign with a key the program
 * does not expect.
 */
#pragma once

// Throwaway Ed25519 key pairs for the tests. Nothing here is the publisher's key.

#include <QByteArray>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

class TestKey {
public:
    TestKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    bool isValid() const { return m_key != nullptr; }

    QByteArray rawPublicKey() const
    {
        QByteArray raw(32, '\0');
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()),
                                    &length);
        return raw;
    }

    QByteArray pemPublicKey() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), m_key.get());
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        // The pointer leads into the BIO's own buffer, so the bytes are copied here before bio
        // frees it.
        return QByteArray(data, size);
    }

    QByteArray pemPrivateKey() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, size);
    }

    QByteArray sign(const QByteArray &message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t length = 64;
        // Ed25519 hashes internally, so the digest argument must be null and the whole message
        // goes in with one call.
        if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                           reinterpret_cast<const unsigned char *>(message.constData()),
                           size_t(message.size())) != 1)
            return {};
        return signature;
    }

private:
    struct Free {
        void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
    };
    std::unique_ptr<EVP_PKEY, Free> m_key;
};
