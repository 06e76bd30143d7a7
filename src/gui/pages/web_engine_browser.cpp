#include "gui/pages/web_engine_browser.h"

#include "gui/pages/browser_page.h"
#include "gui/pages/pseudo_addresses.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>

namespace lanshan::gui {

namespace {

// WebEngine renders no smaller than a quarter; lower percentages are kept as
// the browser's zoom value but shown at that size.
constexpr double kSmallestZoomFactor = 0.25;

bool IsLocalPath(const QString& address) {
  return address.startsWith(QLatin1Char('/'));
}

// Local page files may load the stylesheets, pictures and scripts beside
// them, and nothing else from the disk: no script reads (XMLHttpRequest,
// fetch) of any file, and no file outside the page's own folder. They reach
// no network address at all.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl url = info.requestUrl();
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
    if (!url.isLocalFile()) {
      // Nothing a local page asks for leaves the machine; the engine's own
      // switch misses some kinds (WebSocket), so every one is refused here.
      if (info.firstPartyUrl().isLocalFile() || info.initiator().scheme() == QLatin1String("file"))
        info.block(true);
      return;
    }
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
      info.block(true);
      return;
    }
    const QUrl page = info.firstPartyUrl();
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath() + QLatin1Char('/');
    const QString wanted = QFileInfo(url.toLocalFile()).absoluteFilePath();
    if (!page.isLocalFile() || !wanted.startsWith(folder)) info.block(true);
  }
};

} // namespace

QWebEngineProfile* ProgramBrowserProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (profile) return profile;
  profile = new QWebEngineProfile(qApp); // no storage name: off the record
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  InstallPseudoAddressHandler(profile);
  QWebEngineSettings* settings = profile->settings();
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  // Generated pages are local files and need their folder's stylesheets and
  // pictures (which the engine ties to this switch); what scripts may read is
  // narrowed by LocalFileGuard. Local pages never reach the network on a
  // script's behalf.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  profile->setUrlRequestInterceptor(new LocalFileGuard(profile));
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
  settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
  return profile;
}

WebEngineBrowser::WebEngineBrowser(QWidget* viewParent, QObject* parent)
    : WebEngineBrowser(viewParent, ProgramBrowserProfile(), parent) {
  // The main browser follows no client-pull refreshes of the outside pages it shows.
  page_->SetFollowsClientPull(false);
}

WebEngineBrowser::WebEngineBrowser(QWidget* viewParent, QWebEngineProfile* profile, QObject* parent)
    : Browser(parent) {
  view_ = new QWebEngineView(viewParent);
  page_ = new BrowserPage(profile, view_);
  view_->setPage(page_);
  page_->setAudioMuted(true); // page sounds off
  view_->setContextMenuPolicy(Qt::CustomContextMenu);

  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { Q_EMIT contextMenuRequested(view_->mapToGlobal(pos)); });
  connect(page_, &BrowserPage::linkTargetRequested, this, &Browser::newWindowRequested);
  connect(page_, &BrowserPage::reloadRequested, this, &WebEngineBrowser::Refresh);
  connect(page_, &BrowserPage::mainFrameNavigating, this, &Browser::beforeNavigate);
  connect(page_, &QWebEnginePage::linkHovered, this, &Browser::statusTextChanged);
  connect(page_, &QWebEnginePage::titleChanged, this, &Browser::titleChanged);
  connect(page_, &QWebEnginePage::loadProgress, this,
          [this](int percent) { Q_EMIT progressChanged(percent, 100); });
  // The engine keeps zoom per site; the program keeps one zoom for the view.
  connect(page_, &QWebEnginePage::urlChanged, this, &WebEngineBrowser::ApplyZoom);
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    ApplyZoom();
    Q_EMIT documentComplete(page_->url().toString(), ok);
  });

  // F5 asks the owner first, like every other refresh.
  auto* refreshKey = new QAction(view_);
  refreshKey->setShortcut(QKeySequence(Qt::Key_F5));
  refreshKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  view_->addAction(refreshKey);
  connect(refreshKey, &QAction::triggered, this, &WebEngineBrowser::Refresh);
}

WebEngineBrowser::~WebEngineBrowser() = default;

QWidget* WebEngineBrowser::Widget() {
  return view_;
}

QUrl WebEngineBrowser::FreshFileUrl(const QString& path) {
  QUrl url = QUrl::fromLocalFile(path);
  url.setQuery(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  return url;
}

void WebEngineBrowser::Navigate(const QString& address) {
  if (IsLocalPath(address)) {
    // A stored address may carry the time of an earlier visit; use the time of this one.
    page_->load(FreshFileUrl(address.section(QLatin1Char('?'), 0, 0)));
    return;
  }
  const QUrl url(address);
  if (url.isLocalFile()) {
    page_->load(FreshFileUrl(url.toLocalFile()));
    return;
  }
  page_->load(QUrl::fromUserInput(address));
}

void WebEngineBrowser::LoadHtml(const QString& html, const QString& baseAddress) {
  QUrl base;
  if (IsLocalPath(baseAddress))
    base = QUrl::fromLocalFile(baseAddress);
  else if (!baseAddress.isEmpty())
    base = QUrl(baseAddress);
  page_->setHtml(html, base);
}

void WebEngineBrowser::Refresh() {
  bool cancel = false;
  Q_EMIT refreshRequested(&cancel);
  if (cancel) return;
  const QUrl current = page_->url();
  if (current.isLocalFile())
    page_->load(FreshFileUrl(current.toLocalFile()));
  else
    page_->ReloadItself();
}

void WebEngineBrowser::Back() {
  page_->triggerAction(QWebEnginePage::Back);
}
void WebEngineBrowser::Forward() {
  page_->triggerAction(QWebEnginePage::Forward);
}

QString WebEngineBrowser::LocationAddress() const {
  return page_->url().toString();
}

void WebEngineBrowser::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  ApplyZoom();
}

void WebEngineBrowser::ApplyZoom() {
  view_->setZoomFactor(std::max(kSmallestZoomFactor, zoom_ / 100.0));
}

void WebEngineBrowser::SaveAs() {
  const QString suggested = page_->title().isEmpty() ? QStringLiteral("page.htm") : page_->title() + ".htm";
  const QString path = QFileDialog::getSaveFileName(view_, QStringLiteral("保存页面"), suggested,
                                                    QStringLiteral("网页 (*.htm *.html)"));
  if (!path.isEmpty()) page_->save(path, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void WebEngineBrowser::Print() {
  auto* printer = new QPrinter(QPrinter::HighResolution);
  QPrintDialog dialog(printer, view_);
  if (dialog.exec() != QDialog::Accepted) {
    delete printer;
    return;
  }
  // Printing runs on after print() returns; the printer lives until it ends.
  connect(
      view_, &QWebEngineView::printFinished, this, [printer](bool) { delete printer; },
      Qt::SingleShotConnection);
  view_->print(printer);
}

void WebEngineBrowser::PrintPreview() {
  QPrintPreviewDialog preview(view_);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    // The dialog paints synchronously; wait here until the engine has printed.
    QEventLoop loop;
    connect(view_, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
    view_->print(printer);
    loop.exec();
  });
  preview.exec();
}

void WebEngineBrowser::SelectAll() {
  page_->triggerAction(QWebEnginePage::SelectAll);
}
void WebEngineBrowser::Copy() {
  page_->triggerAction(QWebEnginePage::Copy);
}

} // namespace lanshan::gui
