#pragma once
// A certificate made at start for the local backend: a fresh P-256 key, valid for a
// day, for 127.0.0.1, ::1 and localhost, self-signed and marked as its own authority
// so that a client can trust exactly it (and nothing else) for the run.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <string>

namespace devbackend {

class SelfSignedCertificate {
public:
    static std::optional<SelfSignedCertificate> Make(std::string* error);

    X509* Certificate() const { return cert_.get(); }
    EVP_PKEY* Key() const { return key_.get(); }
    std::string CertificatePem() const;

private:
    struct FreeCert {
        void operator()(X509* x) const { X509_free(x); }
    };
    struct FreeKey {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    std::shared_ptr<X509> cert_;
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace devbackend
