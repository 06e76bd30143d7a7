/*
 * Registers the program's link prefixes as WebEngine schemes, recognises them in reported URLs,
 * turns them back into the text the page wrote, and refuses every load of one.
 */
#include "gui/pages/pseudo_addresses.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace lanshan::gui {

const QStringList& PseudoAddressSchemes() {
  static const QStringList schemes{"class", "keyword", "bbs", "first", "prior", "next", "last"};
  return schemes;
}

void RegisterPseudoAddressSchemes() {
  for (const QString& name : PseudoAddressSchemes()) {
    QWebEngineUrlScheme scheme(name.toLatin1());
    // "CLASS:宏观经济" has no host part; everything after the colon is the path.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

bool IsPseudoAddress(const QUrl& url) {
  return PseudoAddressSchemes().contains(url.scheme().toLower());
}

QString LinkAddressText(const QUrl& url) {
  if (!IsPseudoAddress(url)) return QString::fromUtf8(url.toEncoded());
  // Example: for class:A%20B the decoded text is class:A B, and the part before the first colon is
  // then upper-cased to give CLASS:A B; colon > 0 leaves text that starts with a colon as it is.
  QString text = QUrl::fromPercentEncoding(url.toEncoded());
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  if (colon > 0) text.replace(0, colon, text.left(colon).toUpper());
  return text;
}

void PseudoAddressHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  job->fail(QWebEngineUrlRequestJob::RequestDenied);
}

void InstallPseudoAddressHandler(QWebEngineProfile* profile) {
  // One handler object, owned by the profile, serves every scheme; a scheme that already has a
  // handler keeps it.
  auto* handler = new PseudoAddressHandler(profile);
  for (const QString& name : PseudoAddressSchemes()) {
    const QByteArray scheme = name.toLatin1();
    if (!profile->urlSchemeHandler(scheme)) profile->installUrlSchemeHandler(scheme, handler);
  }
}

} // namespace lanshan::gui
