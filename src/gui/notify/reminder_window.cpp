#include "gui/notify/reminder_window.h"

#include "gui/widgets/artwork.h"
#include "gui/widgets/widget_helpers.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegion>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>

namespace lanshan::gui {

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);

} // namespace

TfrmNewinfo::TfrmNewinfo(ReminderWindowContext context)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      context_(std::move(context)) {
  setObjectName(QStringLiteral("frmNewinfo"));
  setWindowTitle(QStringLiteral("新消息"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kClientWidth, kClientHeight);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kMaroon);
  setPalette(colours);
  setAutoFillBackground(true);
  BuildControls();
}

void TfrmNewinfo::BuildControls() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 6);
  column->setSpacing(4);

  auto* top = new QHBoxLayout;
  title_ = new QLabel(QStringLiteral("新消息"), this);
  title_->setStyleSheet(
      QStringLiteral("color: white; background: red; font-weight: bold; padding: 2px 6px;"));
  top->addWidget(title_);
  top->addStretch(1);
  stopButton_ = Named(new QPushButton(QStringLiteral("停止提醒"), this), "stopButton");
  stopButton_->hide();
  top->addWidget(stopButton_);
  Image1 = Named(new QLabel(this), "Image1");
  Image1->setFixedSize(25, 25);
  Image1->setPixmap(ClosePicture());
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->installEventFilter(this);
  top->addWidget(Image1);
  column->addLayout(top);

  ListView1 = Named(new QTreeWidget(this), "ListView1");
  ListView1->setToolTip(QStringLiteral("双击查看新消息"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setHeaderLabels({QStringLiteral("关键词 / 订阅栏目"), QStringLiteral("提醒内容")});
  ListView1->header()->setStretchLastSection(false);
  ListView1->setColumnWidth(0, 120);
  ListView1->setColumnWidth(1, 200);
  column->addWidget(ListView1, 1);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ListView1DblClick(ListView1->indexOfTopLevelItem(item)); });

  menu_ = Named(new QMenu(this), "PopupMenu1");
  connect(AddNamedAction(menu_, "closeItem", QStringLiteral("关闭窗口&")), &QAction::triggered, this,
          &QWidget::close);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
  connect(stopButton_, &QPushButton::clicked, this, &TfrmNewinfo::StopClick);
}

void TfrmNewinfo::ShowWithEntrance() {
  const int r = context_.random ? context_.random() : notify::kEntranceRange - 1;
  entrance_ = notify::EntranceFor(r);
  if (entrance_ == notify::Entrance::Plain) {
    show();
    return;
  }
  entranceAnimation_ = new QVariantAnimation(this);
  entranceAnimation_->setStartValue(0.0);
  entranceAnimation_->setEndValue(1.0);
  entranceAnimation_->setDuration(notify::kEntranceMs);
  connect(entranceAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { Reveal(value.toDouble()); });
  connect(entranceAnimation_, &QVariantAnimation::finished, this, [this] { Reveal(1.0); });
  Reveal(0.0);
  show();
  entranceAnimation_->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmNewinfo::Reveal(double part) {
  if (closing_) return;
  const int w = width();
  const int h = height();
  const int shownWidth = std::max(1, static_cast<int>(w * part));
  const int shownHeight = std::max(1, static_cast<int>(h * part));
  switch (entrance_) {
  case notify::Entrance::SlideFromRight:
    setMask(QRegion(w - shownWidth, 0, shownWidth, h));
    break;
  case notify::Entrance::RollDown:
    setMask(QRegion(0, 0, w, shownHeight));
    break;
  case notify::Entrance::RollUp:
    setMask(QRegion(0, h - shownHeight, w, shownHeight));
    break;
  case notify::Entrance::FadeIn:
    setWindowOpacity(std::max(0.01, part));
    break;
  case notify::Entrance::Plain:
    break;
  }
  if (part >= 1.0) {
    clearMask();
    setWindowOpacity(1.0);
  }
}

void TfrmNewinfo::FillReminderList() {
  ListView1->clear();
  std::vector<notify::ReminderLine> lines;
  try {
    lines = context_.loadLines();
  } catch (const std::exception&) {
    // Nothing could be read: the list stays empty and the window goes.
  }
  for (const notify::ReminderLine& line : lines)
    new QTreeWidgetItem(ListView1, {FromStd(line.caption), FromStd(line.text)});
  if (ListView1->topLevelItemCount() == 0) close();
}

void TfrmNewinfo::ListView1DblClick(int row) {
  QTreeWidgetItem* item = ListView1->topLevelItem(row);
  if (!item) return;
  const notify::ReminderLine line{ToStd(item->text(0)), ToStd(item->text(1))};
  if (context_.openLine) context_.openLine(line);
  if (!closing_) FillReminderList();
}

void TfrmNewinfo::Image1Click() {
  close();
}

void TfrmNewinfo::StopClick() {
  if (context_.stopReminders) context_.stopReminders();
  close();
}

void TfrmNewinfo::closeEvent(QCloseEvent* event) {
  if (fadedOut_) {
    event->accept();
    return;
  }
  event->ignore();
  if (closing_) return;
  closing_ = true;
  Q_EMIT closing();
  if (entranceAnimation_) entranceAnimation_->stop();
  clearMask();
  auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
  fade->setStartValue(windowOpacity());
  fade->setEndValue(0.0);
  fade->setDuration(notify::kFadeOutMs);
  connect(fade, &QPropertyAnimation::finished, this, [this] {
    fadedOut_ = true;
    close();
  });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// The whole client area is a handle for moving the window.
void TfrmNewinfo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  event->accept();
}

void TfrmNewinfo::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  move(event->globalPosition().toPoint() - dragOffset_);
  event->accept();
}

void TfrmNewinfo::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

bool TfrmNewinfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Image1Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace lanshan::gui
