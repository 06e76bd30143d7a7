/*
 * Builds a fixed-size window with one check box per kind of clearable data, a date and a
 * source-site condition, and the two buttons. Check box index i stands for store::ClearObject
 * value i, so Request() turns the ticked boxes straight back into objects, and the combo's row
 * index is cast to store::ClearOrigin the same way. The Keywords and Categories boxes are linked
 * so that categories are never chosen without keywords. "确定清除" asks first, then runs the core's
 * clear behind a wait window fed by a row-count callback. Afterwards it calls the context's reload
 * hooks for whatever changed.
 */
#include "gui/store/clear_data_dialog.h"

#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/wait_message.h"
#include "gui/widgets/widget_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanshan::gui {

namespace {

const QString kNote = QStringLiteral("注意：新闻、博客、论坛、贴吧、微博和订阅新闻清除后还会被重新采集；"
                                     "红色标记的对像清除后将永久丢失，只能重新导入或重新录入。");

// Sets Qt's override cursor for its lifetime and restores it when the scope ends, including by
// exception; copying is deleted so each set is matched by exactly one restore.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Wait-window text for a running count, e.g. 1200 removed gives "已清除 1200 条".
QString ClearingText(std::int64_t removed) {
  return QStringLiteral("正在清除数据，已清除 %1 条...").arg(removed);
}

} // namespace

TfrmClearData::TfrmClearData(const MaintenanceContext& context, QWidget* parent)
    : QDialog(parent), context_(context), prompts_(context.prompts, this) {
  setObjectName(QStringLiteral("frmClearData"));
  setWindowTitle(QStringLiteral("清除历史数据"));
  setFixedSize(433, 407);

  GroupBox1 = Named(new QGroupBox(QStringLiteral("清除对像"), this), "GroupBox1");
  auto* objects = new QGridLayout(GroupBox1);
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const auto object = static_cast<store::ClearObject>(i);
    const std::string_view caption = store::CaptionOf(object);
    auto* box =
        new QCheckBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), GroupBox1);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    if (store::IsLostForGood(object)) box->setStyleSheet(QStringLiteral("color: #ff0000;"));
    boxes_[i] = box;
    // The first six objects fill a three-column grid over rows 0 and 1; later ones go two to a row
    // from row 2. Example: i=7 gives row 2, column 1, spanning two columns; i=8 gives row 3,
    // column 0.
    const int row = static_cast<int>(i < 6 ? i / 3 : 2 + (i - 6) / 2);
    const int column = static_cast<int>(i < 6 ? i % 3 : (i - 6) % 2);
    objects->addWidget(box, row, column, 1, i < 6 ? 1 : (column == 0 ? 1 : 2));
  }

  GroupBox2 = Named(new QGroupBox(QStringLiteral("清除条件"), this), "GroupBox2");
  auto* conditions = new QGridLayout(GroupBox2);
  Label1 = Named(new QLabel(QStringLiteral("发布时间早于："), GroupBox2), "Label1");
  // Defaults to tomorrow's date.
  DateTimePicker1 = Named(new QDateEdit(QDate::currentDate().addDays(1), GroupBox2), "DateTimePicker1");
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  Label2 = Named(new QLabel(QStringLiteral("采集来源网站："), GroupBox2), "Label2");
  ComboBox1 = Named(new QComboBox(GroupBox2), "ComboBox1");
  for (const std::string_view origin : store::kClearOriginCaptions)
    ComboBox1->addItem(QString::fromUtf8(origin.data(), static_cast<qsizetype>(origin.size())));
  // Row i must line up with ClearOrigin value i, because Request() casts the index directly.
  ComboBox1->setCurrentIndex(0);
  conditions->addWidget(Label1, 0, 0);
  conditions->addWidget(DateTimePicker1, 0, 1);
  conditions->addWidget(Label2, 1, 0);
  conditions->addWidget(ComboBox1, 1, 1);

  Label3 = Named(new QLabel(kNote, this), "Label3");
  Label3->setWordWrap(true);
  Label3->setStyleSheet(QStringLiteral("color: #8b0000;"));

  Button1 = DialogButton(this, "Button1", QStringLiteral("确定清除"));
  Button1->setDefault(true);
  Button2 = DialogButton(this, "Button2", QStringLiteral("放弃清除"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);

  auto* column = new QVBoxLayout(this);
  column->addWidget(GroupBox1);
  column->addWidget(GroupBox2);
  column->addWidget(Label3);
  column->addStretch(1);
  column->addLayout(buttons);

  // Only these two boxes get handlers; QCheckBox::clicked fires on user clicks and not on
  // setChecked, so the unchecking done in the handlers does not call them again.
  connect(Box(store::ClearObject::Keywords), &QCheckBox::clicked, this, &TfrmClearData::KeywordsClick);
  connect(Box(store::ClearObject::Categories), &QCheckBox::clicked, this, &TfrmClearData::CategoriesClick);
  // Clearing runs through Guarded; "放弃清除" just rejects.
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmClearData::KeywordsClick() {
  // Clearing keywords also clears categories, keeping the rule that categories need keywords.
  if (!Box(store::ClearObject::Keywords)->isChecked()) Box(store::ClearObject::Categories)->setChecked(false);
}

void TfrmClearData::CategoriesClick() {
  QCheckBox* categories = Box(store::ClearObject::Categories);
  // Acts only when categories were just ticked while keywords is not; the user is told why and the
  // tick is undone.
  if (!categories->isChecked() || Box(store::ClearObject::Keywords)->isChecked()) return;
  prompts_.Inform(QString::fromUtf8(store::kClearCategoriesNeedKeywords));
  categories->setChecked(false);
}

store::ClearRequest TfrmClearData::Request() const {
  store::ClearRequest request;
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) request.objects.push_back(static_cast<store::ClearObject>(i));
  request.origin = static_cast<store::ClearOrigin>(ComboBox1->currentIndex());
  // The date reaches the core as text such as "2024-03-05".
  request.before = ToStd(DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")));
  return request;
}

void TfrmClearData::Button1Click() {
  if (!prompts_.AskYesNo(QString::fromUtf8(store::kClearQuestion),
                         QString::fromUtf8(store::kClearQuestionCaption)))
    return;
  store::Database* db = context_.db();
  // Without an open database nothing happens, even after the user said yes.
  if (!db) return;
  store::ClearOutcome outcome;
  {
    // A large clear takes a while: the wait window counts the rows removed,
    // and the dialog takes no clicks until it is done.
    const WaitCursor wait;
    setEnabled(false);
    ShowWaitMsg(ClearingText(0));
    outcome =
        store::ClearData(*db, Request(), [](std::int64_t removed) { SetWaitText(ClearingText(removed)); });
    CloseWaitMsg();
    setEnabled(true);
  }
  // What ran is shown as it now is, also when a later statement failed.
  if (outcome.keywordTreeChanged && context_.reloadKeywordTree) context_.reloadKeywordTree();
  if (outcome.commonWebsitesCleared && context_.emptyWebsiteList) context_.emptyWebsiteList();
  prompts_.Inform(FromStd(outcome.message));
  // On failure the dialog stays open so the choice can be changed; on success it closes before the
  // main view is refreshed.
  if (!outcome.ok) return;
  accept();
  if (context_.refreshView) context_.refreshView();
}

} // namespace lanshan::gui
