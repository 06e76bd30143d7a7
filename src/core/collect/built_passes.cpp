// Wires the collector passes into the lines. A line without a pass here is
// named but idle.
#include "core/collect/bbs_thread.h"
#include "core/collect/collector_lines.h"
#include "core/collect/download_thread.h"
#include "core/collect/new_key_thread.h"
#include "core/collect/order_thread.h"
#include "core/collect/site_search.h"
#include "core/collect/web_thread.h"

namespace lanshan::collect {

// Each lambda hands the context straight to its pass, and the PassResult it returns steers the
// line's loop in RunLine. All five names are in kLineNames, so SetPass will not throw here.
void InstallBuiltPasses(CollectorLines& lines) {
  lines.SetPass(kDownloadLineName, [](CollectorContext& context) { return RunDownloadPass(context); });
  lines.SetPass(kUserDefineLineName, [](CollectorContext& context) { return RunSiteSearchPass(context); });
  lines.SetPass(kBbsLineName, [](CollectorContext& context) { return RunBbsPass(context); });
  lines.SetPass(kWebLineName, [](CollectorContext& context) { return RunWebPass(context); });
  lines.SetPass(kOrderLineName, [](CollectorContext& context) { return RunOrderPass(context); });
  // The new-keyword pass also gets the keyword count given to each StartNewKeyCollector call.
  lines.SetNewKeyPass(
      [](CollectorContext& context, int keywordCount) { return RunNewKeyPass(context, keywordCount); });
}

} // namespace lanshan::collect
