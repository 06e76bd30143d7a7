#include "browser/outside_pages_profile.h"

#include <QApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace lanshan::gui {

namespace {

bool IsFileAddress(const QUrl& url) {
  return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

// A local file loads when the user (or the program) asked for it by address,
// or for a local page (its pictures, its links); a request for a file that a
// web page started is refused. The engine refuses most of these itself; this
// holds even where it would not.
class NoFilesForWebPages : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!IsFileAddress(info.requestUrl())) return;
    const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (mainFrame && info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeTyped) return;
    const QUrl initiator = info.initiator();
    const bool fromLocalPage = IsFileAddress(initiator) ||
                               (initiator.isEmpty() && !mainFrame && IsFileAddress(info.firstPartyUrl()));
    if (!fromLocalPage) info.block(true);
  }
};

} // namespace

QWebEngineProfile* OutsidePagesProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (profile) return profile;
  profile = new QWebEngineProfile(qApp); // no storage name: off the record
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  QWebEngineSettings* settings = profile->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false); // error pages are not shown
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
  settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
  profile->setUrlRequestInterceptor(new NoFilesForWebPages(profile));
  return profile;
}

} // namespace lanshan::gui
