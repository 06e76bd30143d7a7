// Workbooks come from users and other programs and may be truncated or
// hostile: the zip and XML reading must fail with a workbook error, never
// read out of bounds or allocate what the file merely claims.
#include "fuzz_support.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/catalog/workbook.h"
#include "core/catalog/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)lanshan::catalog::ReadXlsxBytes(std::string(lanshan::fuzz::InputText(data, size)));
  } catch (const lanshan::catalog::WorkbookError&) {
  }
  return 0;
}
