#pragma once
// A line in a window's status area that says which page is loading, shown
// only while one is.

#include <QLabel>

class QWebEnginePage;

namespace lanshan::gui {

class LoadingSign : public QLabel {
  Q_OBJECT
public:
  LoadingSign(QWebEnginePage* page, QWidget* parent);
};

} // namespace lanshan::gui
