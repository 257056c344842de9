#include <windows.h>
#include <bcrypt.h>

#include <limits>

#include "project/Sha384.h"

namespace orv {

std::optional<Sha384Digest> sha384(const void* bytes, std::size_t length) {
  if (length > std::numeric_limits<ULONG>::max()) {
    return std::nullopt;
  }
  Sha384Digest digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA384_ALGORITHM, nullptr, 0))) {
    return std::nullopt;
  }
  // The one-shot hash keeps no object between calls; BCryptHash needs
  // Windows 10, so the hash object is made and finished by hand.
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  if (ok) {
    auto* input = static_cast<PUCHAR>(const_cast<void*>(bytes));
    ok = BCRYPT_SUCCESS(BCryptHashData(hash, input, static_cast<ULONG>(length), 0)) &&
         BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    BCryptDestroyHash(hash);
  }
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!ok) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace orv
