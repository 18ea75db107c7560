#pragma once
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace tavrill {

// A throwaway certificate for 127.0.0.1 signed by its own key: no trusted
// authority vouches for it, so a verifying client must refuse it.
struct SelfSignedCertificate {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;

    SelfSignedCertificate() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
};

}  // namespace tavrill
