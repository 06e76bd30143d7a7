// The main window's side of the keyword statistics: what the statistics
// window may reach, and a text of our own shown in the built-in browser window.
#include "gui/app/main_window.h"

#include "gui/analysis/analysis_commands.h"
#include "gui/analysis/analysis_context.h"
#include "gui/browser/browser_window.h"
#include "gui/pages/web_engine_browser.h"
#include "gui/widgets/widget_helpers.h"

#include <QApplication>
#include <QWindow>

#include <chrono>

namespace lanshan::gui {

namespace {

// Opened from the modal statistics, the browser window would take no input
// until they close; standing over them as their transient window, it is not
// held back. The tie goes with the statistics.
void KeepUsableOverModal(Tfrmbrowser* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!window || !window->isVisible() || !modal || modal == window) return;
  if (window->windowHandle() && modal->windowHandle())
    window->windowHandle()->setTransientParent(modal->windowHandle());
}

} // namespace

AnalysisContext TfrmMain::MakeAnalysisContext() {
  return AnalysisContext{
      .button = toolBar_.btn10,
      .item = menus_.N42,
      .keyAns = {.window = this,
                 .db = [this] { return db_.get(); },
                 .settings = [this] { return settings_.Current(); },
                 .appDir = ToStd(appDir_),
                 .openLink =
                     [this](const std::string& address) {
                       navigator_->OpenLink(address);
                       KeepUsableOverModal(Tfrmbrowser::Existing());
                     },
                 .showHtml = [this](const QString& html) { ShowTextInBrowserWindow(html); },
                 .now = [] { return std::chrono::system_clock::now(); }},
  };
}

void TfrmMain::ShowTextInBrowserWindow(const QString& html) {
  // The window keeps its favourites in the database.
  if (!db_) return;
  // Relative to the pictures folder, where the placeholder picture lives.
  const QString base = appDir_ + QStringLiteral("image/");
  if (Tfrmbrowser* window = Tfrmbrowser::Existing()) {
    window->BrowserNavigate(QStringLiteral("about:blank"));
    QApplication::processEvents();
    window->WindowBrowser().LoadHtml(html, base);
    QApplication::processEvents();
    window->show();
    if (window->isMinimized()) window->showNormal();
    KeepUsableOverModal(window);
    return;
  }
  Tfrmbrowser* window = Tfrmbrowser::Create([this] { return db_.get(); }, settings_, prompts_, this);
  window->ShowWindow();
  window->WindowBrowser().LoadHtml(html, base);
  KeepUsableOverModal(window);
}

} // namespace lanshan::gui
