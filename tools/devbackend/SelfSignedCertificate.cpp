/*
 * Builds an X.509 certificate in memory with OpenSSL and hands it out as PEM text. The key comes
 * first, because the certificate carries its public half and is signed with its private half. When
 * key generation or a checked build step fails, the caller gets nullopt and OpenSSL's reason.
 */
#include "devbackend/SelfSignedCertificate.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace devbackend {
namespace {
// The certificate is both issuer and subject here, so "hash" is computed from its own public key,
// which must already be set. X509_add_ext stores a copy, so ext is freed either way.
bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

std::string LastError(const char* what) {
    // Takes the oldest entry off this thread's OpenSSL error queue.
    char buf[256];
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return std::string(what) + ": " + buf;
}
}  // namespace

std::optional<SelfSignedCertificate> SelfSignedCertificate::Make(std::string* error) {
    SelfSignedCertificate made;
    made.key_.reset(EVP_EC_gen("P-256"), FreeKey{});
    if (!made.key_) {
        if (error) *error = LastError("key generation");
        return std::nullopt;
    }
    made.cert_.reset(X509_new(), FreeCert{});
    X509* cert = made.cert_.get();
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // DER integers are signed: a first byte of 0xFF becomes 0x7F, keeping the serial positive
    // within 16 bytes.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // Stops at the first failure. Version 2 means v3, which extensions need; signing comes last to
    // cover every field.
    const bool ok =
        X509_set_version(cert, 2) == 1 && bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) &&
        X509_gmtime_adj(X509_getm_notBefore(cert), -60) && X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600) &&
        X509_set_pubkey(cert, made.key_.get()) == 1 &&
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("nocthar local backend"), -1, -1, 0) == 1 &&
        X509_set_issuer_name(cert, X509_get_subject_name(cert)) == 1 &&
        AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
        AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
        AddExtension(cert, NID_subject_key_identifier, "hash") &&
        AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") &&
        X509_sign(cert, made.key_.get(), EVP_sha256()) > 0;
    BN_free(bn);
    if (!ok) {
        if (error) *error = LastError("certificate");
        return std::nullopt;
    }
    return made;
}

std::string SelfSignedCertificate::CertificatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_.get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so copy them before freeing it.
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

}  // namespace devbackend
