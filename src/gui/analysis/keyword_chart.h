#pragma once
// Chart1 of the keyword statistics: one keyword's daily counts as bars for
// news, microblogs and others and a line for the total, one point per day,
// and an unusual day drawn as a star over the line.

#include "core/analysis/keyword_trend.h"

#include <QChartView>
#include <QStringList>

#include <string>
#include <vector>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace lanshan::gui {

class KeywordChart : public QChartView {
  Q_OBJECT
public:
  explicit KeywordChart(QWidget* parent = nullptr);

  // The four series and the marks refilled from `points`, under `title`.
  void Show(const std::string& title, const std::vector<analysis::DayPoint>& points);

  QString Title() const;
  // The days on the x axis, "yyyy-MM-dd", oldest first.
  QStringList Days() const;
  QBarSet* Series1() const { return Series1_; }     // 新闻数量
  QBarSet* Series4() const { return Series4_; }     // 微博数量
  QBarSet* Series2() const { return Series2_; }     // 其它数量
  QLineSeries* Series3() const { return Series3_; } // 总计数量
  QScatterSeries* SurgePoints() const { return surge_; }

private:
  QBarSet* Series1_ = nullptr;
  QBarSet* Series4_ = nullptr;
  QBarSet* Series2_ = nullptr;
  QLineSeries* Series3_ = nullptr;
  QScatterSeries* surge_ = nullptr;
  QBarCategoryAxis* daysAxis_ = nullptr;
  QValueAxis* countAxis_ = nullptr;
};

} // namespace lanshan::gui
