#pragma once
// The subscription pages ("我的订阅"): items found on subscribed pages, all
// of them (viewKind 10), one subscription category's (11) or one subscribed
// page's (12, subject the page name), as a paged list in the forum layout,
// written to image/order.htm. Unread items shown are marked read.

#include "core/pages/page_environment.h"

namespace lanshan::pages {

inline constexpr char kSubscriptionPageFile[] = "image/order.htm";

// Builds the page for view.viewKind (10, 11 or 12), view.subject and
// view.pageNo; sets view.pageCount. A database error propagates before the
// file is written; the previous page stays.
void BuildSubscriptionPage(PageEnvironment& env);

} // namespace lanshan::pages
