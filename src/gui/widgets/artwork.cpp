/*
 * Paints every picture the windows use at run time with QPainter: the program icon at six sizes,
 * the splash scene, round character icons, speaker and popup pictures and a close button. Each
 * call paints a fresh pixmap, and nothing is cached. DrawFir is shared by the icon and the splash,
 * and the splash also paints a 96-pixel icon into its corner.
 */
#include "gui/widgets/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace lanshan::gui {

namespace {

const QColor kFirGreen(0x1f, 0x6b, 0x4a);
const QColor kMistBlue(0x9c, 0xc6, 0xdc);

// Draws a fir standing on baseY and centred on x. A darker trunk reaches height × 0.12 up, then
// three overlapping triangles follow, each starting a quarter of the height lower and each wider.
// With height 70 the top tier spans baseY−70 to baseY−38.5, and the lowest spans baseY−35 to
// baseY−3.5 with a half-width of 19.25.
void DrawFir(QPainter& painter, double x, double baseY, double height, const QColor& colour) {
  const double width = height * 0.55;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour.darker(140));
  painter.drawRect(QRectF(x - width * 0.06, baseY - height * 0.12, width * 0.12, height * 0.12));
  painter.setBrush(colour);
  for (int tier = 0; tier < 3; ++tier) {
    const double top = baseY - height + tier * height * 0.25;
    const double bottom = top + height * 0.45;
    const double half = width * (0.28 + tier * 0.11);
    painter.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x + half, bottom), QPointF(x - half, bottom)}));
  }
}

// Every coordinate is a fraction of size, so every size shows the same picture: a sky square with
// rounded corners, a white peak, and a fir 70% as tall as the square.
QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  QLinearGradient sky(0, 0, 0, s);
  sky.setColorAt(0, QColor(0x2f, 0x7f, 0xb8));
  sky.setColorAt(1, kMistBlue);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  painter.setBrush(QColor(255, 255, 255, 220));
  painter.drawPolygon(
      QPolygonF({QPointF(s * 0.05, s * 0.85), QPointF(s * 0.42, s * 0.28), QPointF(s * 0.8, s * 0.85)}));
  DrawFir(painter, s * 0.68, s * 0.92, s * 0.7, kFirGreen);
  return pixmap;
}

} // namespace

// One pixmap per size lets QIcon hand out the nearest size instead of scaling a single picture.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128})
    icon.addPixmap(IconPixmap(size));
  return icon;
}

QPixmap SplashPicture() {
  const int width = 958;
  const int height = 281;
  QPixmap pixmap(width, height);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(0x1d, 0x4e, 0x7a));
  sky.setColorAt(0.6, QColor(0x6f, 0xa8, 0xc9));
  sky.setColorAt(1, QColor(0xdd, 0xec, 0xf2));
  painter.fillRect(pixmap.rect(), sky);

  // Three ridges fading into the mist.
  const QColor ridges[] = {QColor(0x8d, 0xb3, 0xc7, 200), QColor(0x5c, 0x8c, 0xa3, 220),
                           QColor(0x2e, 0x5f, 0x58, 240)};
  // Each ridge is a closed path of 40-pixel quadratic bumps. Later layers lie lower and are more
  // opaque, so nearer hills cover farther ones; the base goes from 62% of the height (about 174)
  // to 86% (about 242).
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath ridge;
    const double base = height * (0.62 + layer * 0.12);
    ridge.moveTo(0, height);
    ridge.lineTo(0, base);
    for (int x = 0; x <= width; x += 40) {
      // The control point rises 30 + peak above the base. Peak cycles in steps of 9, shifted three
      // steps and 4 pixels per layer: layer 0 at x = 40 gives 9, and layer 1 at x = 0 gives 3 × 9
      // + 4 = 31.
      const double peak = ((x / 40 + layer * 3) % 5) * 9.0 + layer * 4.0;
      ridge.quadTo(x + 20, base - 30 - peak, x + 40, base);
    }
    ridge.lineTo(width, height);
    ridge.closeSubpath();
    painter.fillPath(ridge, ridges[layer]);
  }
  // Nine firs stand 24 apart, with odd ones 7 further right and heights cycling 60, 78, 96; the
  // second stands at x = 71 and is 78 tall.
  for (int i = 0; i < 9; ++i)
    DrawFir(painter, 40 + i * 24 + (i % 2) * 7, height - 4, 60 + (i % 3) * 18, kFirGreen);
  for (int i = 0; i < 5; ++i)
    DrawFir(painter, width - 40 - i * 30, height - 2, 55 + (i % 2) * 22, kFirGreen);

  // The icon spans 60 to 156, clear of the title box that starts at 176.
  painter.drawPixmap(60, 60, IconPixmap(96));

  QFont title(QStringLiteral("WenQuanYi Micro Hei"));
  title.setPixelSize(52);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(QRect(176, 58, 360, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("岚杉新闻定制"));

  QFont subtitle(title);
  subtitle.setPixelSize(17);
  subtitle.setBold(false);
  painter.setFont(subtitle);
  painter.setPen(QColor(0xe8, 0xf3, 0xf8));
  painter.drawText(QRect(178, 126, 600, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("关键词新闻监测 · 信息源网站采集 · 网页订阅提醒"));
  return pixmap;
}

QIcon GlyphIcon(const QString& glyph, const QColor& colour, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, size);
  fill.setColorAt(0, colour.lighter(130));
  fill.setColorAt(1, colour.darker(115));
  painter.setPen(QPen(colour.darker(150), 1));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  // The size is in integer pixels: 18 for the default size of 32.
  font.setPixelSize(size * 9 / 16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

namespace {

QPixmap Speaker(bool muted) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x33, 0x55, 0x88));
  painter.drawPolygon(QPolygonF(
      {QPointF(2, 6), QPointF(5, 6), QPointF(9, 2), QPointF(9, 14), QPointF(5, 10), QPointF(2, 10)}));
  if (muted) {
    painter.setPen(QPen(QColor(0xcc, 0x22, 0x22), 2));
    painter.drawLine(QPointF(10, 5), QPointF(15, 11));
    painter.drawLine(QPointF(15, 5), QPointF(10, 11));
  } else {
    painter.setPen(QPen(QColor(0x33, 0x55, 0x88), 1.3));
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so each wave runs from −60° to +60° and opens to
    // the right of the cone.
    painter.drawArc(QRectF(7, 4, 6, 8), -60 * 16, 120 * 16);
    painter.drawArc(QRectF(7, 1, 9, 14), -60 * 16, 120 * 16);
  }
  return pixmap;
}

} // namespace

QPixmap SpeakerPicture() {
  return Speaker(false);
}
QPixmap MutedSpeakerPicture() {
  return Speaker(true);
}

QPixmap PopupWindowPicture() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0x33, 0x55, 0x88));
  painter.setBrush(Qt::white);
  painter.drawRect(1, 3, 13, 11);
  painter.fillRect(2, 4, 12, 3, QColor(0x2f, 0x7f, 0xb8));
  return pixmap;
}

QPixmap ClosePicture() {
  QPixmap pixmap(25, 25);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(QColor(0xb0, 0x20, 0x20));
  painter.drawEllipse(QRectF(1.5, 1.5, 22, 22));
  painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(8, 8), QPointF(17, 17));
  painter.drawLine(QPointF(17, 8), QPointF(8, 17));
  return pixmap;
}

} // namespace lanshan::gui
