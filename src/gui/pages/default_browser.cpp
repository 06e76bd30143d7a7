/*
 * Hands an address to the desktop's default browser, but only when it parses strictly as a valid
 * http or https address.
 */
#include "gui/pages/default_browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace lanshan::gui {

bool OpenInDefaultBrowser(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return QDesktopServices::openUrl(url);
}

} // namespace lanshan::gui
