// Wires the collector passes into the lines. A pass joins its line once its
// source is part of the library (CMake defines the LANSHAN_HAVE_* names);
// until then the line is named but idle.
#include "collect/collector_lines.h"

#ifdef LANSHAN_HAVE_DOWNLOAD_PASS
#include "collect/download_thread.h"
#endif
#ifdef LANSHAN_HAVE_NEW_KEY_PASS
#include "collect/new_key_thread.h"
#endif

namespace lanshan::collect {

void InstallBuiltPasses([[maybe_unused]] CollectorLines& lines) {
#ifdef LANSHAN_HAVE_DOWNLOAD_PASS
  lines.SetPass(kDownloadLineName, [](CollectorContext& context) { return RunDownloadPass(context); });
#endif
#ifdef LANSHAN_HAVE_NEW_KEY_PASS
  lines.SetNewKeyPass(
      [](CollectorContext& context, int keywordCount) { return RunNewKeyPass(context, keywordCount); });
#endif
}

} // namespace lanshan::collect
