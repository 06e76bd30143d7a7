#include "gui/pages/failed_load_note.h"

#include "core/pages/failed_page.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace lanshan::gui {

namespace {

// Chromium's net::ERR_ABORTED: the load was stopped or replaced by another.
constexpr int kAborted = -3;

bool IsWebAddress(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

void ExplainFailedLoads(QWebEnginePage* page) {
  // The engine's own error page is English; ours replaces it.
  page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  QObject::connect(page, &QWebEnginePage::loadingChanged, page, [page](const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !IsWebAddress(info.url())) return;
    // A site's own answer (404 and the like) is its page to show.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || info.errorCode() == kAborted)
      return;
    const pages::LoadFailure reason =
        pages::LoadFailureOf(info.errorCode(), info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain);
    const QUrl url = info.url();
    const QString html = QString::fromStdString(pages::FailedPageHtml(url.toString().toStdString(), reason));
    // Not from inside the engine's report of the failed load, which ignores a new one.
    QTimer::singleShot(0, page, [page, html, url] { page->setHtml(html, url); });
  });
}

} // namespace lanshan::gui
