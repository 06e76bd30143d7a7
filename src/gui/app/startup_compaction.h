#pragma once
// The compaction of news.mdb before it is opened, behind the wait window.

#include <QString>

namespace lanshan::gui {

// appDir ends with '/'. Quiet whatever happens: a failure is tried again at the next start.
void CompactIfDue(const QString& appDir);

} // namespace lanshan::gui
