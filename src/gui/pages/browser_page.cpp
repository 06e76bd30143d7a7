#include "gui/pages/browser_page.h"

#include "gui/pages/pseudo_addresses.h"

#include <QUrl>

namespace lanshan::gui {

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  connect(this, &QWebEnginePage::loadFinished, this, [this] { mainFrameLoaded_ = true; });
}

int BrowserPage::LiveCatcherCount() const {
  return static_cast<int>(findChildren<NewWindowCatcher*>(Qt::FindDirectChildrenOnly).size());
}

void BrowserPage::ReloadItself() {
  QWebEnginePage::triggerAction(Reload);
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
  auto* catcher = new NewWindowCatcher(profile(), this);
  connect(catcher, &NewWindowCatcher::addressCaught, this, &BrowserPage::linkTargetRequested);
  return catcher;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // A pseudo-address followed without a blank target is still a command for
  // the owner, never a page to load.
  if (IsPseudoAddress(url)) {
    Q_EMIT linkTargetRequested(LinkAddressText(url));
    return false;
  }
  if (isMainFrame) {
    // The engine reports server redirects and page-made ones alike as
    // redirects; only a page that has finished loading makes them itself.
    if (type == NavigationTypeRedirect) {
      if (!followsClientPull_ && mainFrameLoaded_) return false;
    } else {
      mainFrameLoaded_ = false;
    }
    Q_EMIT mainFrameNavigating(url.toString());
  }
  return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BrowserPage::triggerAction(WebAction action, bool checked) {
  if (action == Reload || action == ReloadAndBypassCache) {
    Q_EMIT reloadRequested();
    return;
  }
  QWebEnginePage::triggerAction(action, checked);
}

// Script message boxes are reported as handled and never shown. Handled
// means confirmed: the engine asks "leave this page?" through confirm too,
// and leaving must always succeed.
void BrowserPage::javaScriptAlert(const QUrl&, const QString&) {}
bool BrowserPage::javaScriptConfirm(const QUrl&, const QString&) {
  return true;
}
bool BrowserPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
  return false;
}
void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                           const QString&) {}

NewWindowCatcher::NewWindowCatcher(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // window.open() without an address starts at about:blank; wait for the real one.
  if (caught_ || !isMainFrame || url.isEmpty() || url.toString() == QLatin1String("about:blank"))
    return false;
  caught_ = true;
  Q_EMIT addressCaught(LinkAddressText(url));
  deleteLater();
  return false;
}

} // namespace lanshan::gui
