#include "gui/app/main_navigator_host.h"

#include "gui/browser/browser_window.h"
#include "gui/pages/browser.h"
#include "gui/pages/default_browser.h"
#include "gui/widgets/widget_helpers.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QProcess>

namespace lanshan::gui {

void MainNavigatorHost::NavigateBrowser(const std::string& address) {
  QString target = FromStd(address);
  // A page file is always loaded afresh: the browser adds its own date-time.
  if (target.startsWith(QLatin1Char('/'))) target = target.section(QLatin1Char('?'), 0, 0);
  parts_.column.browser->Navigate(target);
}

void MainNavigatorHost::ReloadBrowser() {
  parts_.column.browser->Refresh();
}

std::string MainNavigatorHost::BrowserAddress() const {
  return ToStd(parts_.column.browser->LocationAddress());
}

bool MainNavigatorHost::PagingPanelVisible() const {
  return parts_.column.navigate->isVisible();
}

void MainNavigatorHost::SetPagingPanelVisible(bool visible) {
  if (!visible) {
    parts_.column.navigate->hide();
    return;
  }
  PlacePagingPanel();
  parts_.column.navigate->show();
  parts_.column.navigate->raise();
}

void MainNavigatorHost::PlacePagingPanel() {
  parts_.column.navigate->adjustSize();
  parts_.column.navigate->move(parts_.column.Panel3->width() - parts_.column.navigate->width() - 30, 10);
}

void MainNavigatorHost::SetPageLabel(const std::string& text) {
  parts_.column.Label10->setText(FromStd(text));
  parts_.column.navigate->adjustSize();
}

void MainNavigatorHost::OpenInBrowserWindow(const std::string& address, bool hideFavourites) {
  // The window keeps its favourites in the database; without one the desktop's browser opens the page.
  if (!parts_.db) {
    OpenInDefaultBrowser(address);
    return;
  }
  if (Tfrmbrowser* window = Tfrmbrowser::Existing()) {
    window->BrowserNavigate(QStringLiteral("about:blank"));
    QApplication::processEvents();
    window->BrowserNavigate(FromStd(address));
    window->show();
    if (window->isMinimized()) window->showNormal();
    return;
  }
  Tfrmbrowser* window = Tfrmbrowser::Create([&db = parts_.db] { return db.get(); }, parts_.settings,
                                            parts_.prompts, parts_.window);
  if (hideFavourites) window->SetFavouritesVisible(false);
  window->ShowWindow();
  window->BrowserNavigate(FromStd(address));
}

void MainNavigatorHost::OpenInDefaultBrowser(const std::string& address) {
  if (parts_.linkOpener)
    parts_.linkOpener(QString(), FromStd(address));
  else
    gui::OpenInDefaultBrowser(FromStd(address));
}

void MainNavigatorHost::StartProgram(const std::string& program, const std::string& argument) {
  if (parts_.linkOpener) {
    parts_.linkOpener(FromStd(program), FromStd(argument));
    return;
  }
  // Started directly with the address as its only argument, never through a shell.
  if (!QProcess::startDetached(FromStd(program), {FromStd(argument)}))
    qWarning().noquote() << "could not start" << FromStd(program);
}

bool MainNavigatorHost::Busy() const {
  return QApplication::overrideCursor() != nullptr;
}

void MainNavigatorHost::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

void MainNavigatorHost::BuildFailed(const std::string& what) {
  // The previous page stays; errors of page building are not shown.
  qWarning().noquote() << "page build:" << FromStd(what);
}

} // namespace lanshan::gui
