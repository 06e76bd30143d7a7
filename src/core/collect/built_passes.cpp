// Wires the collector passes into the lines. A pass joins its line as soon as
// its file is part of the build; until then the line is named but idle.
#include "collect/collector_lines.h"

#if __has_include("collect/download_thread.h")
#include "collect/download_thread.h"
#define LANSHAN_HAVE_DOWNLOAD_PASS 1
#endif
#if __has_include("collect/new_key_thread.h")
#include "collect/new_key_thread.h"
#define LANSHAN_HAVE_NEW_KEY_PASS 1
#endif

namespace lanshan::collect {

void InstallBuiltPasses([[maybe_unused]] CollectorLines& lines) {
#ifdef LANSHAN_HAVE_DOWNLOAD_PASS
  lines.SetPass(kDownloadLine, [](CollectorContext& context) { return RunDownloadPass(context); });
#endif
#ifdef LANSHAN_HAVE_NEW_KEY_PASS
  lines.SetNewKeyPass(
      [](CollectorContext& context, int keywordCount) { return RunNewKeyPass(context, keywordCount); });
#endif
}

} // namespace lanshan::collect
