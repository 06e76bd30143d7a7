#pragma once
// The WebEngine page behind every embedded browser: no script dialogs, no
// real new windows, reloads routed through the owner's refresh event.

#include <QWebEnginePage>

namespace lanshan::gui {

class BrowserPage : public QWebEnginePage {
  Q_OBJECT
public:
  BrowserPage(QWebEngineProfile* profile, QObject* parent);

  // New-window catchers created so far that are still alive (tests check that
  // none of them ever becomes a visible window).
  int LiveCatcherCount() const;

  // The engine's own reload, bypassing the owner's refresh event.
  void ReloadItself();

  // Off: a loaded page cannot move on by itself (a refresh meta tag or a
  // timed script); server redirects and redirects while loading still work.
  void SetFollowsClientPull(bool follow) { followsClientPull_ = follow; }

  // Reload arrives as reloadRequested; every other action runs as usual.
  void triggerAction(WebAction action, bool checked = false) override;

Q_SIGNALS:
  void linkTargetRequested(const QString& address);
  void reloadRequested();
  void mainFrameNavigating(const QString& address);

protected:
  QWebEnginePage* createWindow(WebWindowType type) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                const QString& sourceID) override;

private:
  bool followsClientPull_ = true;
  bool mainFrameLoaded_ = false;
};

// Stands in for the window a link asked for: it takes the first address the
// new window would load, hands it on and refuses to load it.
class NewWindowCatcher : public QWebEnginePage {
  Q_OBJECT
public:
  NewWindowCatcher(QWebEngineProfile* profile, QObject* parent);

Q_SIGNALS:
  void addressCaught(const QString& address);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
  bool caught_ = false;
};

} // namespace lanshan::gui
