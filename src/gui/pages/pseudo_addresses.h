#pragma once
// The program's own link addresses ("CLASS:名称", "KEYWORD:…", "BBS:ALL",
// "NEXT:1", …) seen through WebEngine. Chromium only lets a page open a link
// whose scheme it knows, so the prefixes are registered as URL schemes; it
// reports them with a lower-case scheme and the rest percent-encoded, so the
// address is turned back into the text the page wrote before anyone sees it.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace lanshan::gui {

// Lower case, as Chromium reports them.
const QStringList& PseudoAddressSchemes();

// Must run once, before the QApplication exists.
void RegisterPseudoAddressSchemes();

bool IsPseudoAddress(const QUrl& url);

// The link as the page wrote it: a pseudo-address gets its upper-case prefix
// back and every escape decoded (names are Chinese); a real address stays in
// its encoded form so it can be opened as it is.
QString LinkAddressText(const QUrl& url);

// Pseudo-addresses are commands, never documents: any attempt to load one is
// refused. Installed once per profile.
class PseudoAddressHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

void InstallPseudoAddressHandler(QWebEngineProfile* profile);

} // namespace lanshan::gui
