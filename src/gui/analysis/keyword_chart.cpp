/*
 * Builds one chart view whose three bar sets (news, microblog, other) share a single bar series,
 * with a line series for the total and a scatter series for surge stars, all attached to one
 * category axis of days and one value axis of counts. Show empties every series and refills them
 * from the points in order, so the i-th point's bars, line point and any star all stand on the
 * i-th category. Title and Days read back what Show last set.
 */
#include "gui/analysis/keyword_chart.h"

#include "gui/widgets/widget_helpers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace lanshan::gui {

namespace {

// The colour value 4194368 of the microblog bars is a Windows COLORREF:
// blue, green, red from the high byte down.
constexpr QRgb FromColorRef(unsigned value) {
  // The low byte becomes red, the next green and the third blue; anything above the third byte is
  // dropped.
  return qRgb(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
              static_cast<int>((value >> 16) & 0xff));
}

const QColor kNewsColour = Qt::blue;
const QColor kMicroblogColour = QColor::fromRgb(FromColorRef(4194368));
const QColor kOtherColour = QColor::fromRgb(0x00, 0x80, 0x00);
const QColor kTotalColour = Qt::red;
const QColor kSurgeColour = QColor::fromRgb(0xff, 0xa5, 0x00);

// Fill and border share the colour, so each bar reads as one solid block.
QBarSet* Bars(const char* name, const QString& caption, const QColor& colour) {
  auto* set = Named(new QBarSet(caption), name);
  set->setColor(colour);
  set->setBorderColor(colour);
  return set;
}

// The 8 by 8 image matches the line's marker size of 8; drawRect(0, 0, 7, 7) puts the darker
// outline on the outermost pixels.
QImage SquareMarker(const QColor& colour) {
  QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(colour.darker());
  painter.drawRect(0, 0, 7, 7);
  return image;
}

} // namespace

KeywordChart::KeywordChart(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("Chart1"));
  setRenderHint(QPainter::Antialiasing);
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);

  Series1_ = Bars("Series1", QStringLiteral("新闻数量"), kNewsColour);
  Series4_ = Bars("Series4", QStringLiteral("微博数量"), kMicroblogColour);
  Series2_ = Bars("Series2", QStringLiteral("其它数量"), kOtherColour);
  auto* bars = new QBarSeries;
  bars->append({Series1_, Series4_, Series2_});
  chart->addSeries(bars);

  Series3_ = Named(new QLineSeries, "Series3");
  Series3_->setName(QStringLiteral("总计数量"));
  Series3_->setColor(kTotalColour);
  Series3_->setPointsVisible(true);
  Series3_->setMarkerSize(8);
  Series3_->setLightMarker(SquareMarker(kTotalColour));
  chart->addSeries(Series3_);

  surge_ = Named(new QScatterSeries, "surgePoints");
  surge_->setName(QStringLiteral("异动"));
  surge_->setMarkerShape(QScatterSeries::MarkerShapeStar);
  surge_->setMarkerSize(20);
  surge_->setColor(kSurgeColour);
  surge_->setBorderColor(kTotalColour);
  chart->addSeries(surge_);

  daysAxis_ = new QBarCategoryAxis;
  daysAxis_->setLabelsAngle(-90);
  countAxis_ = new QValueAxis;
  countAxis_->setLabelFormat(QStringLiteral("%d"));
  // A valid range before the first Show keeps the empty chart drawable.
  countAxis_->setRange(0, 1);
  chart->addAxis(daysAxis_, Qt::AlignBottom);
  chart->addAxis(countAxis_, Qt::AlignLeft);
  // Runs after all three addSeries calls and after both axes are added to the chart, so every
  // series, the bar series included, gets both axes.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(daysAxis_);
    series->attachAxis(countAxis_);
  }
  setChart(chart);
}

void KeywordChart::Show(const std::string& title, const std::vector<analysis::DayPoint>& points) {
  chart()->setTitle(FromStd(title));
  // Removing from index 0 through count empties each set but keeps the set objects that the
  // accessors hand out.
  for (QBarSet* set : {Series1_, Series4_, Series2_})
    set->remove(0, set->count());
  Series3_->clear();
  surge_->clear();

  QStringList days;
  // Starting at 0 means an empty or all-zero list still gives a range of 0 to 1: ceil(0 * 1.1) is
  // 0, and max(1, 0) is 1. With a top of 10, ceil(11.0) gives 0 to 11.
  int top = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const analysis::DayPoint& point = points[i];
    days << FromStd(text::FormatDate(point.day));
    *Series1_ << point.news;
    *Series4_ << point.microblog;
    *Series2_ << point.other;
    // The line and the marks stand on the bars' categories: x is the day's place.
    const auto x = static_cast<qreal>(i);
    Series3_->append(x, point.total);
    // The star stands at the total's height, over that day's line point.
    if (point.surge) surge_->append(x, point.total);
    top = std::max({top, point.news, point.microblog, point.other, point.total});
  }
  daysAxis_->setCategories(days);
  // Room above the highest point for the star.
  countAxis_->setRange(0, std::max(1, static_cast<int>(std::ceil(top * 1.1))));
  // This can widen the range past the computed top so the ticks fall on round values.
  countAxis_->applyNiceNumbers(); // whole counts on the ticks
}

QString KeywordChart::Title() const {
  return chart()->title();
}

QStringList KeywordChart::Days() const {
  return daysAxis_->categories();
}

} // namespace lanshan::gui
