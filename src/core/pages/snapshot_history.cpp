/*
 * Keeps snapshots of published pages in a ring of numbered files and lists them as labelled nodes.
 * Save picks the next file number, writes a copy of the page whose banner is swapped, and only
 * then advances the view's counter, adds the path to the back/forward list and appends a node.
 * Open shows a saved file as an outside page. Both reset the view's history cursor to -1 before
 * adding their entry, and both share the view with the rest of the page code.
 */
#include "core/pages/snapshot_history.h"

#include "core/pages/history_list.h"
#include "core/pages/publish.h"
#include "core/text/date_time.h"
#include "core/text/text_search.h"

#include <exception>
#include <utility>

namespace lanshan::pages {

namespace {

constexpr std::string_view kBanner = "title.jpg";
constexpr std::string_view kSnapshotBanner = "title2.jpg";

} // namespace

std::string SnapshotLabel(const ViewState& view, std::string_view time) {
  std::string what;
  switch (view.viewKind) {
  case ViewState::Portal:
    what = view.weiboMode ? "微博话题" : "我的新闻";
    break;
  case ViewState::Category:
  case ViewState::Keyword:
    what = view.subject + (view.weiboMode ? "微博" : "新闻");
    break;
  case ViewState::SubscriptionCategory:
  case ViewState::SubscribedPage:
    what = view.subject + "订阅新闻";
    break;
  case ViewState::AllSubscriptions:
    what = "全部订阅新闻";
    break;
  default:
    what = view.subject;
    break;
  }
  return "快照：" + what + "@" + std::string(time);
}

PageLines SnapshotCopy(const PageLines& lines) {
  PageLines copy = lines;
  for (std::string& line : copy) {
    // Only the first match is replaced; the break stops the scan, so later lines keep any other
    // "title.jpg".
    const std::size_t at = text::FindTextNoCase(kBanner, line);
    if (at == text::kNotFound) continue;
    line.replace(at, kBanner.size(), kSnapshotBanner);
    break;
  }
  return copy;
}

SnapshotHistory::SnapshotHistory(ViewState& view, std::string appDir)
    : view_(view), appDir_(std::move(appDir)) {}

std::string SnapshotHistory::FilePath(int number) const {
  return appDir_ + "image/history" + std::to_string(number) + ".htm";
}

std::optional<SnapshotNode> SnapshotHistory::Save(const PageLines& lines,
                                                  std::chrono::system_clock::time_point now) {
  view_.historyCursor = -1;
  // The numbers cycle 1 to 20: counter 0 gives 1, counter 19 gives 20, and counter 20 (or anything
  // larger) wraps to 1.
  const int number = view_.snapshotCounter >= kSnapshotFiles ? 1 : view_.snapshotCounter + 1;
  const std::string path = FilePath(number);
  try {
    WritePageFile(path, SnapshotCopy(lines));
  } catch (const std::exception&) {
    // The page is already shown; a snapshot that cannot be written is skipped.
    return std::nullopt;
  }
  // The counter moves only after a successful write, so a failed write leaves it as it was and the
  // next Save tries the same number again.
  view_.snapshotCounter = number;
  AddHistoryEntry(view_, path);

  // Drops the first 11 characters of the formatted timestamp, keeping the time of day that ends
  // the label.
  const std::string time = text::FormatDateTime(now).substr(11);
  SnapshotNode node{SnapshotLabel(view_, time), number};
  // Dropping the oldest node first keeps the list at 20 at most.
  if (nodes_.size() >= static_cast<std::size_t>(kSnapshotFiles)) nodes_.erase(nodes_.begin());
  nodes_.push_back(node);
  return node;
}

void SnapshotHistory::Open(int number, std::chrono::system_clock::time_point now, NavigatorHost& host) {
  view_.viewKind = ViewState::Outside;
  view_.historyCursor = -1;
  // The time as a query string gives each opening of the same file an address of its own.
  const std::string address = FilePath(number) + "?" + text::FormatDateTime(now);
  host.NavigateBrowser(address);
  AddHistoryEntry(view_, address);
  host.SetPagingPanelVisible(false);
}

} // namespace lanshan::pages
