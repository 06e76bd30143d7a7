#include "gui/browser/outside_pages_profile.h"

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

// The engine refuses most of these itself; this holds even where it would not.
class NoFilesForWebPages : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const FileRequest request{info.requestUrl(),
                              info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame,
                              info.initiator(), info.firstPartyUrl()};
    if (RefusesFileRequest(request)) info.block(true);
  }
};

} // namespace

bool RefusesFileRequest(const FileRequest& request) {
  if (!IsFileAddress(request.url) || IsFileAddress(request.initiator)) return false;
  if (!request.initiator.isEmpty()) return true; // started by a web page
  // No page started it: the browser's own navigation (an address, history,
  // reload), or a part of a local page.
  return !request.mainFrame && !IsFileAddress(request.firstParty);
}

QWebEngineProfile* OutsidePagesProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (profile) return profile;
  profile = new QWebEngineProfile(qApp); // no storage name: off the record
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  QWebEngineSettings* settings = profile->settings();
  // Web pages otherwise run with the engine's defaults.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false); // error pages are not shown
  profile->setUrlRequestInterceptor(new NoFilesForWebPages(profile));
  return profile;
}

} // namespace lanshan::gui
