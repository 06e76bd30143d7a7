/*
 * A frameless, stay-on-top splash that paints a fixed picture, shows the version in red and a
 * progress bar, and deletes itself when closed. A busy caller drives it with SetProgress and ends
 * it with FadeOut. FadeOut emits fadedOut just before the close that frees it.
 */
#include "gui/app/splash_window.h"

#include "gui/app/version.h"
#include "gui/widgets/artwork.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QScreen>

namespace lanshan::gui {

TflashFrm::TflashFrm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("flashFrm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(958, 281);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont font(QStringLiteral("SimSun"));
  font.setPixelSize(32);
  font.setBold(true);
  font.setItalic(true);
  Label1->setFont(font);
  Label1->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
  Label1->move(536, 93);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(216, 200, 537, 25);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centres the fixed 958 by 281 window in the primary screen's usable area; with no screen it
    // stays where Qt places it.
    move(area.center() - rect().center());
  }
}

void TflashFrm::showEvent(QShowEvent* event) {
  // The text is set and sized on each show, because a label's size follows its text.
  Label1->setText(QStringLiteral("V") + FileVersionText());
  Label1->adjustSize();
  QWidget::showEvent(event);
}

void TflashFrm::paintEvent(QPaintEvent*) {
  // Loaded once, on the first paint in the process, and reused by any later splash.
  static const QPixmap picture = SplashPicture();
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture);
}

void TflashFrm::SetProgress(int value) {
  ProgressBar1->setValue(value);
  repaint();
  // Runs pending events so the new value reaches the screen while the caller keeps the thread
  // busy.
  QCoreApplication::processEvents();
}

void TflashFrm::FadeOut() {
  auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
  fade->setDuration(1000);
  fade->setStartValue(1.0);
  fade->setEndValue(0.0);
  // The signal fires before close, which deletes the window through WA_DeleteOnClose; the
  // animation is a child and goes with it.
  connect(fade, &QPropertyAnimation::finished, this, [this] {
    Q_EMIT fadedOut();
    close();
  });
  fade->start();
}

} // namespace lanshan::gui
