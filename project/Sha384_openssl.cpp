#include <openssl/evp.h>

#include "project/Sha384.h"

namespace orv {

std::optional<Sha384Digest> sha384(const void* bytes, std::size_t length) {
  Sha384Digest digest{};
  unsigned int written = 0;
  if (EVP_Digest(bytes, length, digest.data(), &written, EVP_sha384(), nullptr) != 1 ||
      written != digest.size()) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace orv
