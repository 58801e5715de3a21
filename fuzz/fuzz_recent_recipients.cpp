// The recent recipients list as it comes back from the protected store.
#include "core/auth/secure_storage_service.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const auto recipients = SecureStorageService::parseRecipients(text);
  (void)recipients;
  return 0;
}
