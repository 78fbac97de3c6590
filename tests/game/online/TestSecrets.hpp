#pragma once
// Keys, salt and payload of the online tests, and their ciphertexts, made with the
// openssl command line (never with the code under test):
//   aeskey() { printf %s "$1" | openssl dgst -sha256 -hex | awk '{print $2}'; }
//   enc() { printf %s "$2" | openssl enc -aes-256-cbc -K $(aeskey "$1") -iv 00000000000000000000000000000000 | base64 -w0; }
//   sum() { printf %s "$1$2" | openssl dgst -sha256 -binary | base64 -w0; }
// The log secrecy test looks for each of these texts in the whole log.
#include <string>

namespace online_test {

inline const std::string PAYLOAD_KEY = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
inline const std::string STORAGE_KEY = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";
inline const std::string SALT = "NoctharTestSalt_2026";
inline const std::string PAYLOAD_JSON = "{\"walletAddress\":\"Wället☃\",\"hpBoost\":1.5,\"totalEnergy\":100}";

// enc $PAYLOAD_KEY hello
inline const std::string HELLO_CIPHER = "JZ78D+54h3eqZEDlpQlmfQ==";
// enc $PAYLOAD_KEY ''
inline const std::string EMPTY_CIPHER = "vf071sHUnDfITnpvGOrRHg==";
// enc $PAYLOAD_KEY "$PAYLOAD_JSON"
inline const std::string PAYLOAD_CIPHER =
    "e94Q0oEOW0M+GrLneiGFFFeiVyPioNbSbC9Jlnvz781REKfpBgCxPfL9Pap6B1dk9XVoM0oT9eaf1inPFLhwyw==";
// printf '\xff\xfe' | openssl enc ... (a plain text that is not UTF-8)
inline const std::string NOT_UTF8_CIPHER = "o/wqiZYfdfGQhIrT1JUTKA==";
// sum abc $SALT
inline const std::string ABC_CHECKSUM = "3vtdpSShHybufUrkl5RWvXtASdkQRjNMthJsXrfjRy4=";
// C=$(enc $PAYLOAD_KEY hello); echo "$C|$(sum $C $SALT)"
inline const std::string HELLO_SEALED = "JZ78D+54h3eqZEDlpQlmfQ==|IkUNc00Xi/ZLQC59UhCdkIr1Kzu7yXzYih2rTj6tCbE=";

// The secure record "BoostingData" of device RECORD_DEVICE_ID written by version 1.0.3:
//   C=$(enc $STORAGE_KEY "$PAYLOAD_CIPHER|$RECORD_DEVICE_ID|1.0.3"); echo "$C|$(sum $C $SALT)"
inline const std::string RECORD_DEVICE_ID = "device-A_638764380123456789";
inline const std::string RECORD_VERSION = "1.0.3";
inline const std::string RECORD =
    "/YEohBDJK6m5juA2XRV6sfpgtOfXf6W7s2af1q+ARLK9Bhja5Z19ji3SaBmW6dPH0c3PtcmTr1oANyirTVfmIbHrvwM5+jSLUNNzzcJbMKqlZf"
    "ZdeU1SZQup3xqjmQEAQjV+YMxHGKqZly9lj0gj+zu+A14jyli69OQ/+VxAvNA=|KmmOTGWOZFQv4prfL5e6YkVmN1SwG0VxZEOI4i7AxRc=";

}  // namespace online_test
