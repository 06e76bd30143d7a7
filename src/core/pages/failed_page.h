#pragma once
// The page shown in place of a web page that did not load: what was asked
// for, why it failed, and a link to try again.

#include <string>
#include <string_view>

namespace lanshan::pages {

enum class LoadFailure { NoConnection, NotFound, TimedOut };

// The reason behind one of the engine's network error numbers (Chromium's
// net errors, negative); `nameNotResolved` when the host name had no address.
LoadFailure LoadFailureOf(int netError, bool nameNotResolved);

// A short Chinese page (UTF-8) naming the address and the reason; the retry
// link loads the address again, and is left out unless it is http(s).
std::string FailedPageHtml(std::string_view address, LoadFailure reason);

} // namespace lanshan::pages
