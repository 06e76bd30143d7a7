#include "gui/widgets/loading_sign.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace lanshan::gui {

LoadingSign::LoadingSign(QWebEnginePage* page, QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("LoadingSign"));
  setTextFormat(Qt::PlainText);
  hide();
  connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    const bool loading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    // A page written in place (the failed-page note) is no load to wait for.
    if (loading && info.url().scheme() != QLatin1String("data")) {
      setText(QStringLiteral("正在打开网页：") + info.url().toDisplayString());
      show();
    } else if (!loading) {
      hide();
    }
  });
}

} // namespace lanshan::gui
