#pragma once
// Browser on QWebEngineView.

#include "gui/pages/browser.h"

class QWebEngineProfile;
class QWebEngineView;

namespace lanshan::gui {

class BrowserPage;

// The profile every embedded browser of the program shares: off the record,
// pseudo-address schemes answered, no plugins.
QWebEngineProfile* ProgramBrowserProfile();

class WebEngineBrowser : public Browser {
  Q_OBJECT
public:
  // The view becomes a child of viewParent (the caller places it). This is
  // the main browser: it follows no client-pull refreshes.
  explicit WebEngineBrowser(QWidget* viewParent, QObject* parent = nullptr);
  // The same on another profile (the built-in browser window's web pages).
  WebEngineBrowser(QWidget* viewParent, QWebEngineProfile* profile, QObject* parent = nullptr);
  ~WebEngineBrowser() override;

  QWidget* Widget() override;
  QWebEngineView* View() const { return view_; }
  BrowserPage* Page() const { return page_; }

  void Navigate(const QString& address) override;
  void LoadHtml(const QString& html, const QString& baseAddress = QString()) override;
  void Refresh() override;
  void Back() override;
  void Forward() override;
  QString LocationAddress() const override;
  int Zoom() const override { return zoom_; }
  void SetZoom(int percent) override;
  void SaveAs() override;
  void Print() override;
  void PrintPreview() override;
  void SelectAll() override;
  void Copy() override;

  // The address Navigate gives a local page file: the file with the current
  // date-time as its query, so the view never shows an older copy.
  static QUrl FreshFileUrl(const QString& path);

private:
  void ApplyZoom();

  QWebEngineView* view_ = nullptr;
  BrowserPage* page_ = nullptr;
  int zoom_ = 100;
};

} // namespace lanshan::gui
