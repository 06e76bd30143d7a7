#pragma once
// What the windows need from an embedded browser. The main window, the
// built-in browser window and the quote tabs talk to this interface only;
// WebEngineBrowser is the one implementation.

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace lanshan::gui {

class Browser : public QObject {
  Q_OBJECT
public:
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 500;

  using QObject::QObject;
  ~Browser() override = default;

  virtual QWidget* Widget() = 0;

  // A web address, "about:blank", or the full path of a local file. A local
  // file is always loaded afresh: the current date-time goes into the query.
  virtual void Navigate(const QString& address) = 0;
  virtual void LoadHtml(const QString& html, const QString& baseAddress = QString()) = 0;

  // Raises refreshRequested first; the browser reloads itself only when no
  // handler cancelled it.
  virtual void Refresh() = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
  virtual QString LocationAddress() const = 0;

  // Percent, kept within kMinZoom..kMaxZoom.
  virtual int Zoom() const = 0;
  virtual void SetZoom(int percent) = 0;

  virtual void SaveAs() = 0;
  virtual void Print() = 0;
  virtual void PrintPreview() = 0;
  virtual void SelectAll() = 0;
  virtual void Copy() = 0;

Q_SIGNALS:
  // Set *cancel to keep the browser from reloading by itself.
  void refreshRequested(bool* cancel);
  // A link with a blank target (or window.open) asked for a new window. No
  // window ever opens; the address is exactly what the page wrote for the
  // program's own pseudo-addresses ("CLASS:名称").
  void newWindowRequested(const QString& address);
  // The main frame is about to load an address.
  void beforeNavigate(const QString& address);
  // The status line: the link under the mouse, empty when none.
  void statusTextChanged(const QString& text);
  void titleChanged(const QString& title);
  void progressChanged(int position, int maximum);
  void documentComplete(const QString& address, bool ok);
  void contextMenuRequested(const QPoint& globalPos);
};

} // namespace lanshan::gui
