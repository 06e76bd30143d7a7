#pragma once
// Snapshots of the pages shown: every published page is copied into one of
// 20 files image/history1.htm … history20.htm, reused in a ring, and listed
// under "浏览历史" (at most 20 nodes, oldest first).

#include "core/pages/navigator_host.h"
#include "core/pages/page_lines.h"
#include "core/pages/view_state.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lanshan::pages {

inline constexpr int kSnapshotFiles = 20;

// One node of the history tree: its text and the number of its file.
struct SnapshotNode {
  std::string label;
  int number = 0;
  bool operator==(const SnapshotNode&) const = default;
};

class SnapshotHistory {
public:
  // appDir: the program folder with its trailing '/'.
  SnapshotHistory(ViewState& view, std::string appDir);

  // After a page is published: writes the snapshot file, adds it to the
  // back/forward list and the node list. Gives the new node, or nothing when
  // the file could not be written (the page stays, the history is unchanged).
  std::optional<SnapshotNode> Save(const PageLines& lines, std::chrono::system_clock::time_point now);

  // A double-click on node `number`: shows that snapshot as an outside page.
  void Open(int number, std::chrono::system_clock::time_point now, NavigatorHost& host);

  const std::vector<SnapshotNode>& Nodes() const { return nodes_; }
  std::string FilePath(int number) const;

private:
  ViewState& view_;
  std::string appDir_;
  std::vector<SnapshotNode> nodes_;
};

// "快照：…@hh:mm:ss" naming what the view shows.
std::string SnapshotLabel(const ViewState& view, std::string_view time);

// The page with its first "title.jpg" (any case) turned into "title2.jpg", so
// snapshots carry a banner of their own.
PageLines SnapshotCopy(const PageLines& lines);

} // namespace lanshan::pages
