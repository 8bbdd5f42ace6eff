#include "files/file_procedures.h"

// Not built yet.
std::string ReadField(const std::string& /*prompt*/, int /*maxLength*/, int /*freeText*/) {
  return "-1";
}
