// ProtectedString::text() against the same work done with OpenSSL's own
// Blowfish and SHA-384: digest the pass phrase, key the cipher from its hex
// digits, decrypt a copy in CBC mode with a zero iv, take the text.

// OpenSSL 3 marks its Blowfish interface deprecated; it is the baseline here.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>

#include "orv/BuildSettings.h"
#include "project/ProtectedString.h"

namespace {

const std::u16string kValue = u"a secret value of 32 characters.";

void BM_ProtectedStringText(benchmark::State& state) {
  const orv::ProtectedString value(kValue);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value.text());
  }
}
BENCHMARK(BM_ProtectedStringText);

std::u16string openSslText(const orv::Bytes& ciphertext) {
  unsigned char digest[SHA384_DIGEST_LENGTH];
  SHA384(reinterpret_cast<const unsigned char*>(orv::build::kPassPhrase),
         sizeof orv::build::kPassPhrase - 1, digest);
  static const char kHex[] = "0123456789abcdef";
  unsigned char key[2 * SHA384_DIGEST_LENGTH + 1];
  for (int i = 0; i < SHA384_DIGEST_LENGTH; ++i) {
    key[2 * i] = static_cast<unsigned char>(kHex[digest[i] >> 4]);
    key[2 * i + 1] = static_cast<unsigned char>(kHex[digest[i] & 15]);
  }
  key[sizeof key - 1] = 0;
  BF_KEY schedule;
  BF_set_key(&schedule, sizeof key, key);
  orv::Bytes plain(ciphertext.size());
  unsigned char iv[8] = {};
  BF_cbc_encrypt(ciphertext.data(), plain.data(), static_cast<long>(ciphertext.size()), &schedule, iv,
                 BF_DECRYPT);
  std::u16string text;
  for (std::size_t i = 0; i + 1 < plain.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(plain[i] | plain[i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

void BM_OpenSslBlowfishAndSha384(benchmark::State& state) {
  const orv::ProtectedString value(kValue);
  if (openSslText(value.ciphertext()) != kValue) {
    state.SkipWithError("the baseline does not decrypt the value");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(openSslText(value.ciphertext()));
  }
}
BENCHMARK(BM_OpenSslBlowfishAndSha384);

}  // namespace

BENCHMARK_MAIN();
