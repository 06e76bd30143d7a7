/*
 * Builds the three-page settings dialog, shows a SyssetForm in its controls and reads them back
 * into a new one. The constructor creates the pages, where each Build*Page lays out rows of
 * controls, then wires the buttons and the controls that depend on others, and finally calls
 * ShowForm. Form() collects every control, hidden ones included. Lists are combo boxes filled from
 * the settings item lists and matched by text, so an unselected list comes back as empty text. OK
 * validates the two program paths before accepting, and the browse buttons go through chooseFile_,
 * which starts as Qt's own file dialog filtered to folders and program files.
 */
#include "gui/settings/settings_dialog.h"
#include "gui/widgets/widget_helpers.h"

#include "core/market/trading_program_choice.h"
#include "core/settings/program_paths.h"
#include "core/settings/settings_validation.h"
#include "gui/widgets/user_prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace lanshan::gui {

namespace {

using settings::ItemList;
using settings::SpinRange;

// Fixed client size of the dialog; setFixedSize also keeps the user from resizing it.
constexpr int kClientWidth = 370;
constexpr int kClientHeight = 428;
// Tab index of the display page, which holds the browser field; it must match the order of the
// addTab calls in the constructor.
constexpr int kDisplayPage = 1;
const QString kChooseProgramTitle = QStringLiteral("选择交易软件");
const QString kTradingProgramFilter = QStringLiteral("交易程序 (*)");
const QString kBrowserFilter = QStringLiteral("浏览器程序 (*)");

// Adds the items in order, so item i of the list becomes row i, which Select relies on.
QComboBox* List(QWidget* parent, const char* name, const ItemList& items) {
  auto* list = Named(new QComboBox(parent), name);
  for (const std::string& item : items)
    list->addItem(FromStd(item));
  return list;
}

// Selects the row that ItemIndex finds for text; items must be the same list that filled the combo
// box, or the rows will not line up.
void Select(QComboBox* list, const ItemList& items, const std::string& text) {
  list->setCurrentIndex(settings::ItemIndex(items, text));
}

// An unselected list gives empty text.
std::string Shown(const QComboBox* list) {
  return list->currentIndex() < 0 ? std::string() : ToStd(list->currentText());
}

// The range is set before any value, and QSpinBox clamps later values to it, so ShowForm cannot
// show a number outside min..max.
QSpinBox* Spin(QWidget* parent, const char* name, SpinRange range) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(range.min, range.max);
  spin->setSingleStep(range.step);
  spin->setMinimumWidth(72);
  return spin;
}

QLabel* Text(QWidget* parent, const QString& text) {
  return new QLabel(text, parent);
}

// One line of a page: the widgets side by side, flush left.
QWidget* Row(QVBoxLayout* column, std::initializer_list<QWidget*> widgets) {
  // The row widget belongs to the column's page, and each given widget is re-parented into it, so
  // labels made on the page end up inside the row.
  auto* row = new QWidget(column->parentWidget());
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  for (QWidget* widget : widgets) {
    widget->setParent(row);
    line->addWidget(widget);
  }
  // The trailing stretch pushes the widgets to the left instead of spreading them across the
  // width.
  line->addStretch(1);
  column->addWidget(row);
  return row;
}

// Hidden controls are kept: they are filled and saved like the others.
void HideRow(QWidget* row, QWidget* control) {
  row->hide();
  control->hide();
}

QVBoxLayout* PageColumn(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(4);
  return column;
}

// Qt's own file dialog narrowed to folders, programs and shortcut files.
class ProgramFileFilter : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
  // Every directory passes, so the user can walk into it; a file passes only when IsProgramChoice
  // accepts its full path. Without a QFileSystemModel source, nothing is filtered.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || settings::IsProgramChoice(ToStd(files->filePath(index)));
  }
};

// Returns the one existing file chosen, or an empty string when the dialog is cancelled or yields
// no file; callers treat empty as no choice.
QString ChooseFileWithDialog(QWidget* parent, const QString& title, const QString& filter) {
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog); // a proxy model needs Qt's own dialog
  dialog.setProxyModel(new ProgramFileFilter(&dialog));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

} // namespace

// quoteSites_ is copied before the pages are built, because BuildOtherPage fills the quote-site
// list from it.
TfrmSysset::TfrmSysset(const settings::SyssetForm& form, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts, this), chooseFile_(ChooseFileWithDialog),
      quoteSites_(form.quoteSites) {
  setObjectName(QStringLiteral("frmSysset"));
  setWindowTitle(QStringLiteral("系统设置"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // A dialog with a parent opens centred on it.
  setFixedSize(kClientWidth, kClientHeight);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 6, 6, 6);
  // The pages are built before the connect calls below, which use the buttons and lists that the
  // Build functions create.
  pages = Named(new QTabWidget(this), "pages");
  auto* collect = Named(new QWidget(pages), "collectPage");
  auto* display = Named(new QWidget(pages), "displayPage");
  auto* other = Named(new QWidget(pages), "otherPage");
  pages->addTab(collect, QStringLiteral("采集选项"));
  pages->addTab(display, QStringLiteral("显示选项"));
  pages->addTab(other, QStringLiteral("其他选项"));
  BuildCollectPage(collect);
  BuildDisplayPage(display);
  BuildOtherPage(other);
  column->addWidget(pages, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  okButton = Named(new QPushButton(QStringLiteral("确  定"), this), "okButton");
  cancelButton = Named(new QPushButton(QStringLiteral("取  消"), this), "cancelButton");
  // OK is the default button, so pressing Enter in a field runs OkClick.
  okButton->setDefault(true);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  column->addLayout(buttons);

  connect(okButton, &QPushButton::clicked, this, &TfrmSysset::OkClick);
  // Cancel rejects without validation; the caller applies Form only when exec returned Accepted.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(browseButton, &QPushButton::clicked, this, &TfrmSysset::BrowseTradingProgramClick);
  connect(chooseBrowserButton, &QPushButton::clicked, this, &TfrmSysset::ChooseBrowserClick);
  connect(clearButton, &QPushButton::clicked, this, &TfrmSysset::ClearTradingProgramClick);
  // The user may tick "新闻" but never clear it.
  connect(newsCheck, &QCheckBox::clicked, this, [this](bool checked) {
    // A click on the ticked box unticks it, and this ticks it again at once; setChecked does not
    // emit clicked, so the handler never loops.
    if (!checked) newsCheck->setChecked(true);
  });
  // These three connections keep the proxy fields, the browser button and the listen button in
  // step while the user edits.
  connect(bproxCheck, &QCheckBox::toggled, this, &TfrmSysset::UpdateDependentControls);
  connect(pageopenstyleList, &QComboBox::currentIndexChanged, this, &TfrmSysset::UpdateDependentControls);
  connect(newstyleList, &QComboBox::currentIndexChanged, this, &TfrmSysset::UpdateDependentControls);
  connect(listenButton, &QPushButton::clicked, this, [this] {
    // The button does nothing until SetListenAction gives it an action.
    if (listen_) listen_();
  });

  // ShowForm runs after the connections, so value changes pass through UpdateDependentControls; it
  // calls that once more itself to cover values that did not change.
  ShowForm(form);
  pages->setCurrentIndex(0);
}

void TfrmSysset::BuildCollectPage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page);
  simnumSpin = Spin(page, "simnumSpin", settings::kSimnumRange);
  Row(column, {Text(page, QStringLiteral("不采集标题与已有信息相似度达：")), simnumSpin,
               Text(page, QStringLiteral("% 以上的"))});
  multiKeyList = List(page, "multiKeyList", settings::MultiKeyItems());
  Row(column, {Text(page, QStringLiteral("同一资讯匹配上不同关键词时：")), multiKeyList});
  newsCheck = Named(new QCheckBox(QStringLiteral("新闻"), page), "newsCheck");
  blogCheck = Named(new QCheckBox(QStringLiteral("博客"), page), "blogCheck");
  bbsCheck = Named(new QCheckBox(QStringLiteral("论坛"), page), "bbsCheck");
  tiebaCheck = Named(new QCheckBox(QStringLiteral("贴吧"), page), "tiebaCheck");
  weiboCheck = Named(new QCheckBox(QStringLiteral("微博"), page), "weiboCheck");
  Row(column,
      {Text(page, QStringLiteral("采集范围：")), newsCheck, blogCheck, bbsCheck, tiebaCheck, weiboCheck});
  daysSpin = Spin(page, "daysSpin", settings::kDaysRange);
  Row(column,
      {Text(page, QStringLiteral("信息时效：只保留")), daysSpin, Text(page, QStringLiteral("天内信息"))});
  wbuserList = List(page, "wbuserList", settings::MatchModeItems());
  Row(column, {Text(page, QStringLiteral("关键词匹配方式：")), wbuserList});
  wbpwdList = List(page, "wbpwdList", settings::MatchScopeItems());
  Row(column, {Text(page, QStringLiteral("关键词匹配范围：")), wbpwdList});
  bk0List = List(page, "bk0List", settings::SourceScopeItems());
  Row(column, {Text(page, QStringLiteral("自动采集信息来源：")), bk0List});
  orderCjfsList = List(page, "orderCjfsList", settings::SubscriptionCrawlItems());
  Row(column, {Text(page, QStringLiteral("订阅新闻采集方式：")), orderCjfsList});
  crawlgapSpin = Spin(page, "crawlgapSpin", settings::kCrawlGapRange);
  Row(column, {Text(page, QStringLiteral("同一网站两次采集至少间隔：")), crawlgapSpin,
               Text(page, QStringLiteral("分钟（0 为不间隔）"))});
  robotsCheck = Named(new QCheckBox(QStringLiteral("自定义信息源网站遵守 robots.txt"), page), "robotsCheck");
  Row(column, {robotsCheck});
  bproxCheck = Named(new QCheckBox(QStringLiteral("使用代理服务器："), page), "bproxCheck");
  proxipEdit = Named(new QLineEdit(page), "proxipEdit");
  // The cap applies both to what the user types and to what setText keeps from a stored value.
  proxipEdit->setMaxLength(100);
  proxipEdit->setFixedWidth(110);
  proxportSpin = Spin(page, "proxportSpin", settings::kProxportRange);
  Row(column, {bproxCheck});
  Row(column,
      {Text(page, QStringLiteral("IP：")), proxipEdit, Text(page, QStringLiteral("端口：")), proxportSpin});

  // These settings are not offered to the user, yet ShowForm and Form handle them like the rest,
  // so a stored value comes back unchanged when the form is saved.
  autorefreshtimeSpin = Spin(page, "autorefreshtimeSpin", settings::kAutorefreshRange);
  HideRow(Row(column, {Text(page, QStringLiteral("自动采集时间间隔：")), autorefreshtimeSpin,
                       Text(page, QStringLiteral("秒"))}),
          autorefreshtimeSpin);
  st0List = List(page, "st0List", settings::CrawlModeItems());
  HideRow(Row(column, {Text(page, QStringLiteral("自定义信息源网站采集方式：")), st0List}), st0List);
  column->addStretch(1);
}

void TfrmSysset::BuildDisplayPage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page);
  clshomenumSpin = Spin(page, "clshomenumSpin", settings::kClshomenumRange);
  Row(column, {Text(page, QStringLiteral("定制新闻首页每栏目显示条数：")), clshomenumSpin,
               Text(page, QStringLiteral("条"))});
  clsnumSpin = Spin(page, "clsnumSpin", settings::kClsnumRange);
  Row(column, {Text(page, QStringLiteral("单个关键词或栏目混排每页条数：")), clsnumSpin,
               Text(page, QStringLiteral("条"))});
  bbbsStyleList = List(page, "bbbsStyleList", settings::PageStyleItems());
  Row(column, {Text(page, QStringLiteral("新闻网页页面风格：")), bbbsStyleList});
  bClassbyKeyList = List(page, "bClassbyKeyList", settings::CategoryDisplayItems());
  Row(column, {Text(page, QStringLiteral("单个分类栏目显示方式：")), bClassbyKeyList});
  pageopenstyleList = List(page, "pageopenstyleList", settings::PageOpenItems());
  chooseBrowserButton = Named(new QPushButton(QStringLiteral("选择浏览器"), page), "chooseBrowserButton");
  Row(column, {Text(page, QStringLiteral("网页打开方式：")), pageopenstyleList, chooseBrowserButton});
  explorerEdit = Named(new QLineEdit(page), "explorerEdit");
  // The browser path can be changed only through ChooseBrowserClick and the validated value that
  // OkClick writes back.
  explorerEdit->setReadOnly(true);
  explorerEdit->setMinimumWidth(300);
  Row(column, {explorerEdit});
  newinfoList = List(page, "newinfoList", settings::ReminderItems());
  Row(column, {Text(page, QStringLiteral("新消息提醒：")), newinfoList});
  newstyleList = List(page, "newstyleList", settings::ReminderKindItems());
  listenButton = Named(new QPushButton(QStringLiteral("试听"), page), "listenButton");
  // Stays disabled until SetListenAction supplies an action; whether it is visible is decided
  // separately, by the reminder kind.
  listenButton->setEnabled(false);
  Row(column, {Text(page, QStringLiteral("新消息提醒方式：")), newstyleList, listenButton});
  showwebCheck = Named(new QCheckBox(QStringLiteral("显示常用网址："), page), "showwebCheck");
  // Right-to-left places the box after its text, so the label reads first, as in the other rows.
  showwebCheck->setLayoutDirection(Qt::RightToLeft);
  Row(column, {showwebCheck});
  showstockCheck = Named(new QCheckBox(QStringLiteral("股市相关按钮："), page), "showstockCheck");
  showstockCheck->setLayoutDirection(Qt::RightToLeft);
  Row(column, {showstockCheck});
  st1Check = Named(new QCheckBox(QStringLiteral("允许内部浏览器下载和播放多媒体："), page), "st1Check");
  st1Check->setLayoutDirection(Qt::RightToLeft);
  st1Check->setStyleSheet(QStringLiteral("color: red;"));
  Row(column, {st1Check});

  webopenstyleList = List(page, "webopenstyleList", settings::WebsiteOpenItems());
  HideRow(Row(column, {Text(page, QStringLiteral("常用网站打开方式：")), webopenstyleList}),
          webopenstyleList);
  newsnumSpin = Spin(page, "newsnumSpin", settings::kNewsnumRange);
  HideRow(Row(column, {Text(page, QStringLiteral("左侧导航栏新消息显示条数：")), newsnumSpin,
                       Text(page, QStringLiteral("条"))}),
          newsnumSpin);
  column->addStretch(1);
}

void TfrmSysset::BuildOtherPage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page);
  jysoftEdit = Named(new QLineEdit(page), "jysoftEdit");
  // The trading-program path changes only through the browse and clear buttons or the validated
  // value from OkClick.
  jysoftEdit->setReadOnly(true);
  jysoftEdit->setMinimumWidth(300);
  browseButton = Named(new QPushButton(QStringLiteral("浏览"), page), "browseButton");
  clearButton = Named(new QPushButton(QStringLiteral("清除"), page), "clearButton");
  Row(column, {Text(page, QStringLiteral("交易软件："))});
  Row(column, {jysoftEdit});
  Row(column, {browseButton, clearButton});
  // The quote-site names come from the form rather than a fixed list; Select and Form use the same
  // quoteSites_, so the rows match.
  stockwebList = List(page, "stockwebList", quoteSites_);
  Row(column, {Text(page, QStringLiteral("股市行情来源：")), stockwebList});
  column->addStretch(1);
}

void TfrmSysset::ShowForm(const settings::SyssetForm& f) {
  simnumSpin->setValue(f.simnum);
  Select(multiKeyList, settings::MultiKeyItems(), f.multiKey);
  // A form with news off shows the box unticked, because setChecked does not emit clicked; from
  // then on the user can tick it but not clear it.
  newsCheck->setChecked(f.news);
  blogCheck->setChecked(f.blog);
  bbsCheck->setChecked(f.bbs);
  tiebaCheck->setChecked(f.tieba);
  weiboCheck->setChecked(f.weibo);
  daysSpin->setValue(f.days);
  Select(wbuserList, settings::MatchModeItems(), f.wbuser);
  Select(wbpwdList, settings::MatchScopeItems(), f.wbpwd);
  Select(bk0List, settings::SourceScopeItems(), f.bk0);
  Select(orderCjfsList, settings::SubscriptionCrawlItems(), f.orderCjfs);
  crawlgapSpin->setValue(f.crawlgap);
  bproxCheck->setChecked(f.bprox);
  robotsCheck->setChecked(f.robotstxt);
  proxipEdit->setText(FromStd(f.proxip));
  proxportSpin->setValue(f.proxport);
  autorefreshtimeSpin->setValue(f.autorefreshtime);
  Select(st0List, settings::CrawlModeItems(), f.crawlMode);

  clshomenumSpin->setValue(f.clshomenum);
  clsnumSpin->setValue(f.clsnum);
  Select(bbbsStyleList, settings::PageStyleItems(), f.pageStyle);
  Select(bClassbyKeyList, settings::CategoryDisplayItems(), f.categoryDisplay);
  Select(pageopenstyleList, settings::PageOpenItems(), f.pageopenstyle);
  explorerEdit->setText(FromStd(f.explorer));
  Select(newinfoList, settings::ReminderItems(), f.newinfo);
  Select(newstyleList, settings::ReminderKindItems(), f.newstyle);
  showwebCheck->setChecked(f.showweb);
  showstockCheck->setChecked(f.showstock);
  st1Check->setChecked(f.mediaAllowed);
  Select(webopenstyleList, settings::WebsiteOpenItems(), f.webopenstyle);
  newsnumSpin->setValue(f.newsnum);

  jysoftEdit->setText(FromStd(f.jysoft));
  // Matched by text against quoteSites_, the same list that filled stockwebList, so the row
  // numbers agree.
  Select(stockwebList, quoteSites_, f.stockweb);
  UpdateDependentControls();
}

// Builds a fresh form from the controls; a list with no selection gives empty text through Shown,
// and quoteSites_ goes back unchanged so that the form round-trips.
settings::SyssetForm TfrmSysset::Form() const {
  settings::SyssetForm f;
  f.simnum = simnumSpin->value();
  f.multiKey = Shown(multiKeyList);
  f.news = newsCheck->isChecked();
  f.blog = blogCheck->isChecked();
  f.bbs = bbsCheck->isChecked();
  f.tieba = tiebaCheck->isChecked();
  f.weibo = weiboCheck->isChecked();
  f.days = daysSpin->value();
  f.wbuser = Shown(wbuserList);
  f.wbpwd = Shown(wbpwdList);
  f.bk0 = Shown(bk0List);
  f.orderCjfs = Shown(orderCjfsList);
  f.crawlgap = crawlgapSpin->value();
  f.bprox = bproxCheck->isChecked();
  f.robotstxt = robotsCheck->isChecked();
  // The proxy address and port are read even while disabled, so unticking the proxy keeps their
  // values.
  f.proxip = ToStd(proxipEdit->text());
  f.proxport = proxportSpin->value();
  f.autorefreshtime = autorefreshtimeSpin->value();
  f.crawlMode = Shown(st0List);

  f.clshomenum = clshomenumSpin->value();
  f.clsnum = clsnumSpin->value();
  f.pageStyle = Shown(bbbsStyleList);
  f.categoryDisplay = Shown(bClassbyKeyList);
  f.pageopenstyle = Shown(pageopenstyleList);
  f.explorer = ToStd(explorerEdit->text());
  f.newinfo = Shown(newinfoList);
  f.newstyle = Shown(newstyleList);
  f.showweb = showwebCheck->isChecked();
  f.showstock = showstockCheck->isChecked();
  f.mediaAllowed = st1Check->isChecked();
  f.webopenstyle = Shown(webopenstyleList);
  f.newsnum = newsnumSpin->value();

  f.jysoft = ToStd(jysoftEdit->text());
  f.stockweb = Shown(stockwebList);
  f.quoteSites = quoteSites_;
  return f;
}

// An empty function leaves the button disabled and a set one enables it; its visibility still
// follows UpdateDependentControls.
void TfrmSysset::SetListenAction(std::function<void()> listen) {
  listen_ = std::move(listen);
  listenButton->setEnabled(static_cast<bool>(listen_));
}

// Example: with the proxy box unticked, both proxy fields are disabled; the browser button is
// enabled only while the open-style list shows kChosenBrowser, and the listen button is shown only
// for kSoundReminder.
void TfrmSysset::UpdateDependentControls() {
  proxipEdit->setEnabled(bproxCheck->isChecked());
  proxportSpin->setEnabled(bproxCheck->isChecked());
  chooseBrowserButton->setEnabled(Shown(pageopenstyleList) == settings::kChosenBrowser);
  listenButton->setVisible(Shown(newstyleList) == settings::kSoundReminder);
}

// Validation may rewrite both paths; the returned values go back into the edits before the outcome
// is checked, so the corrected paths show whether or not the dialog closes.
void TfrmSysset::OkClick() {
  const settings::ValidationResult result =
      settings::ValidateProgramFields({.tradingProgram = ToStd(jysoftEdit->text()),
                                       .browser = ToStd(explorerEdit->text()),
                                       .pageOpenStyle = Shown(pageopenstyleList)});
  jysoftEdit->setText(FromStd(result.tradingProgram));
  explorerEdit->setText(FromStd(result.browser));
  if (result.ok) {
    accept();
    return;
  }
  // On failure the dialog stays open with the message shown; only a failure on the browser field
  // switches to the display page and focuses that field.
  prompts_.Inform(FromStd(result.message));
  if (result.field == settings::FocusField::Browser) {
    pages->setCurrentIndex(kDisplayPage); // the page of the browser field
    explorerEdit->setFocus();
  }
}

void TfrmSysset::BrowseTradingProgramClick() {
  const QString chosen = chooseFile_(this, kChooseProgramTitle, kTradingProgramFilter);
  // An empty result means the user cancelled, and the field stays as it was.
  if (chosen.isEmpty()) return;
  // A non-empty refusal rejects the choice with a message and leaves the field unchanged;
  // otherwise the path returned by ChooseTradingProgram, which may differ from the chosen file, is
  // stored.
  const market::TradingProgramChoice choice = market::ChooseTradingProgram(ToStd(chosen));
  if (!choice.refusal.empty()) {
    prompts_.Inform(FromStd(choice.refusal));
    return;
  }
  jysoftEdit->setText(FromStd(choice.path));
}

void TfrmSysset::ChooseBrowserClick() {
  const QString chosen = chooseFile_(this, kChooseProgramTitle, kBrowserFilter);
  if (chosen.isEmpty()) return;
  // The stored path is whatever ChosenProgramPath makes of the chosen file; nothing is checked
  // here, and OkClick validates it later.
  explorerEdit->setText(FromStd(settings::ChosenProgramPath(ToStd(chosen))));
}

void TfrmSysset::ClearTradingProgramClick() {
  // Clearing leaves an empty path, which OkClick passes to the validator like any other.
  jysoftEdit->clear();
}

} // namespace lanshan::gui
