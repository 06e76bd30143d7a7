/*
 * Keeps at most one frameless, always-on-top wait window, referenced from a static QPointer that
 * Current() returns. ShowWaitMsg creates and shows the window, the setters change its label and
 * progress bar and do nothing when there is none, and CloseWaitMsg clears the pointer and closes
 * the window, which deletes itself. Most calls repaint and process events at once, because the
 * caller is blocking the event loop.
 */
#include "gui/widgets/wait_message.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace lanshan::gui {

namespace {

// A magnifier sweeping over a page: the searching picture of the old wait window.
class SearchAnimation : public QWidget {
public:
  // Sixteen frames at 80 ms each, so one sweep there and back takes 1.28 seconds.
  explicit SearchAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ani"));
    setFixedSize(40, 40);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
      frame_ = (frame_ + 1) % 16;
      update();
    });
    timer->start(80);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 4, 22, 30);
    for (int y = 10; y < 30; y += 5)
      painter.drawLine(8, y, 22, y);
    // Frames 0–7 move the lens forward and frames 8–15 move it back; for example, frame 10 gives
    // step 6 and a lens centre of (24, 20).
    const int step = frame_ < 8 ? frame_ : 16 - frame_;
    const QPointF lens(12 + step * 2.0, 16 + (step % 4) * 2.0);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.setBrush(QColor(0xa0, 0xc8, 0xf0, 0xa0));
    painter.drawEllipse(lens, 7, 7);
    painter.drawLine(lens + QPointF(5, 5), lens + QPointF(10, 10));
  }

private:
  int frame_ = 0;
};

// A top-level tool window with no frame that stays on top and deletes itself when closed.
class TMsgFrm : public QWidget {
public:
  TMsgFrm() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MsgFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(393, 54);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    MsgPanel = new QFrame(this);
    MsgPanel->setObjectName(QStringLiteral("MsgPanel"));
    MsgPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MsgPanel->setLineWidth(2);
    MsgPanel->setAutoFillBackground(true);
    QPalette palette = MsgPanel->palette();
    palette.setColor(QPalette::Window, QColor(231, 230, 216));
    MsgPanel->setPalette(palette);
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(12);
    MsgPanel->setFont(font);
    outer->addWidget(MsgPanel);

    auto* row = new QHBoxLayout(MsgPanel);
    row->setContentsMargins(8, 4, 6, 4);
    auto* column = new QVBoxLayout;
    LblMsg = new QLabel(QStringLiteral("正在导入数据，请稍候..."), MsgPanel);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    ProgressBar = new QProgressBar(MsgPanel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(14);
    column->addWidget(LblMsg);
    column->addWidget(ProgressBar);
    row->addLayout(column, 1);
    row->addWidget(new SearchAnimation(MsgPanel), 0, Qt::AlignRight | Qt::AlignVCenter);

    // Centred on the primary screen rather than on any window, since it has no parent.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->geometry().center() - rect().center());
  }

  // repaint paints the panel now instead of on a later event, and processEvents then lets the
  // window system show it while the caller keeps the thread busy.
  void RepaintNow() {
    MsgPanel->repaint();
    QCoreApplication::processEvents();
  }

  QFrame* MsgPanel = nullptr;
  QLabel* LblMsg = nullptr;
  QProgressBar* ProgressBar = nullptr;
};

// Held as a QPointer, so it reads as null once the window has been deleted.
QPointer<TMsgFrm>& Current() {
  static QPointer<TMsgFrm> current;
  return current;
}

} // namespace

void ShowWaitMsg(const QString& text) {
  // A second call while a window is shown does nothing, and does not change the text either.
  if (Current()) return;
  Current() = new TMsgFrm;
  if (!text.isEmpty()) Current()->LblMsg->setText(text);
  Current()->show();
  Current()->RepaintNow();
}

void SetWaitText(const QString& text) {
  if (!Current()) return;
  Current()->LblMsg->setText(text);
  Current()->RepaintNow();
}

void SetWaitProgress(int max, int position) {
  if (!Current()) return;
  Current()->ProgressBar->setRange(0, max);
  Current()->ProgressBar->setValue(position);
  Current()->RepaintNow();
}

// Unlike the other setters, this one does not repaint: the bar shows the new value at its next
// paint.
void SetWaitPosition(int position) {
  if (!Current()) return;
  Current()->ProgressBar->setValue(position);
}

void CloseWaitMsg() {
  if (TMsgFrm* window = Current()) {
    // The pointer is cleared before closing, so nothing reaches the closing window through
    // Current().
    Current() = nullptr;
    window->close();
  }
}

QWidget* WaitMsgWindow() {
  return Current();
}

} // namespace lanshan::gui
