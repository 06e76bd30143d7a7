/*
 * Builds the search controls on a given frame with fixed sizes and reads the chosen values back as
 * a search request. The pickers, lists, edits and buttons are all made in the constructor.
 * ApplyLayout only sets the panel's height and moves the seven trailing controls to one of two
 * position tables chosen from the browser width, so it can be called again whenever that width
 * changes.
 */
#include "gui/app/search_panel.h"
#include "gui/widgets/widget_helpers.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanshan::gui {

namespace {

constexpr int kTwoRowWidth = 980;

QDateEdit* DatePicker(QFrame* panel, const char* name, const QDate& date) {
  auto* picker = Named(new QDateEdit(date, panel), name);
  picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  picker->setCalendarPopup(true);
  return picker;
}

QComboBox* List(QFrame* panel, const char* name, const QStringList& entries) {
  auto* list = Named(new QComboBox(panel), name);
  list->addItems(entries);
  return list;
}

// Midnight of the picked day: both ends of a request are whole days, so the time part is zero.
text::LocalDateTime DayOf(const QDate& date) {
  return text::LocalDateTime{date.year(), date.month(), date.day(), 0, 0, 0};
}

} // namespace

SearchPanel::SearchPanel(QFrame* panel) : QObject(panel), panel_(panel) {
  const QDate today = QDate::currentDate();
  DateTimePicker1 = DatePicker(panel, "DateTimePicker1", today);
  DateTimePicker2 = DatePicker(panel, "DateTimePicker2", today);
  ComboBox1 = List(panel, "ComboBox1",
                   {QStringLiteral("全部"), QStringLiteral("标题包含关键词"), QStringLiteral("新消息")});
  ComboBox2 =
      List(panel, "ComboBox2",
           {QStringLiteral("全部"), QStringLiteral("自定义信息源网站"), QStringLiteral("非自定义信息源")});
  titleLabel_ = new QLabel(QStringLiteral("标题包含："), panel);
  Edit1 = Named(new QLineEdit(panel), "Edit1");
  sourceLabel_ = new QLabel(QStringLiteral("来源："), panel);
  Edit2 = Named(new QLineEdit(panel), "Edit2");
  ComboBox3 = List(panel, "ComboBox3",
                   {QStringLiteral("所有新闻"), QStringLiteral("所有微博"), QStringLiteral("所有订阅")});
  BitBtn1 = Named(new QPushButton(QStringLiteral("搜搜"), panel), "BitBtn1");
  BitBtn2 = Named(new QPushButton(QStringLiteral("取消"), panel), "BitBtn2");

  DateTimePicker1->setGeometry(5, 5, 105, 24);
  DateTimePicker2->setGeometry(115, 5, 105, 24);
  ComboBox1->setGeometry(225, 5, 125, 24);
  ComboBox2->setGeometry(355, 5, 135, 24);
  // The second-row controls get a size here but no place; they stay at the frame's origin until
  // ApplyLayout moves them.
  for (QWidget* field : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2)})
    field->resize(field == Edit1 ? 90 : 75, 24);
  ComboBox3->resize(78, 24);
  BitBtn1->resize(58, 26);
  BitBtn2->resize(58, 26);
}

// With days = 7 the first picker shows the date seven days before today; a negative value puts the
// start after today.
void SearchPanel::StartRange(int days) {
  const QDate today = QDate::currentDate();
  DateTimePicker2->setDate(today);
  DateTimePicker1->setDate(today.addDays(-days));
}

void SearchPanel::ApplyLayout(int browserWidth) {
  // At exactly 980 pixels the panel still takes two rows and 64 pixels of height.
  const bool twoRows = browserWidth <= kTwoRowWidth;
  panel_->setFixedHeight(twoRows ? 64 : 33);
  // Row 0 is the one-row layout, continuing to the right of ComboBox2, which ends at x 490. Row 1
  // puts the same controls at the left of a second row about 35 pixels lower. Column i belongs to
  // controls[i].
  const QPoint places[2][7] = {
      {{497, 9}, {565, 5}, {662, 8}, {707, 5}, {788, 5}, {868, 3}, {929, 3}},
      {{7, 40}, {73, 35}, {168, 39}, {209, 35}, {288, 35}, {370, 32}, {434, 32}},
  };
  QWidget* const controls[7] = {titleLabel_, Edit1, sourceLabel_, Edit2, ComboBox3, BitBtn1, BitBtn2};
  for (int i = 0; i < 7; ++i)
    controls[i]->move(places[twoRows ? 1 : 0][i]);
}

pages::SearchRequest SearchPanel::Request() const {
  pages::SearchRequest request;
  request.firstDay = DayOf(DateTimePicker1->date());
  request.lastDay = DayOf(DateTimePicker2->date());
  // The three list choices travel as indexes, so the order of the entries given in the constructor
  // is what these values mean.
  request.items = ComboBox1->currentIndex();
  request.origin = ComboBox2->currentIndex();
  request.titleWords = Edit1->text().toStdString();
  request.source = Edit2->text().toStdString();
  request.scope = ComboBox3->currentIndex();
  return request;
}

void SearchPanel::SetTexts(const std::string& titleWords, const std::string& source) {
  Edit1->setText(QString::fromStdString(titleWords));
  Edit2->setText(QString::fromStdString(source));
}

void SearchPanel::SetScope(int scope) {
  ComboBox3->setCurrentIndex(scope);
}

} // namespace lanshan::gui
