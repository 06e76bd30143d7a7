/*
 * Runs the single quote window. Open either creates it or, when one is already open, only updates
 * the site name and address it will use next. Existing finds the window through a QPointer that
 * clears itself when the window deletes itself on close. market::QuoteTabs is the model of the
 * tabs, and each change to it is mirrored into PageControl1 with mirroring_ raised, so the tab
 * widget's own currentChanged does not feed back into tabs_. The buttons open, close and refresh
 * tabs, the combo box retargets the active tab, and Timer1 rotates the tabs while the check box is
 * on.
 */
#include "gui/market/quote_window.h"

#include "core/market/quote_pages.h"
#include "gui/browser/outside_pages_profile.h"
#include "gui/pages/failed_load_note.h"
#include "gui/pages/web_engine_browser.h"
#include "gui/widgets/centre_on_owner.h"
#include "gui/widgets/loading_sign.h"
#include "gui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace lanshan::gui {

namespace {

// This is the starting size, set before the window is centred on its owner.
constexpr int kWidth = 1005;
constexpr int kHeight = 659;

// A function-local static made on first use; the QPointer turns null once the window is deleted,
// which lets Open build a new one.
QPointer<TfrmStock>& Instance() {
  static QPointer<TfrmStock> instance;
  return instance;
}

} // namespace

TfrmStock* TfrmStock::Existing() {
  return Instance().data();
}

TfrmStock* TfrmStock::Open(const QuoteContext& context) {
  const settings::SettingsSnapshot settings = context.settings();
  // With no settings snapshot the preferred name is empty, and that empty name is what
  // PreferredQuotePage receives.
  const std::string preferred = settings ? settings->stockweb : std::string();
  const QString siteName = FromStd(preferred);
  const QString address = FromStd(market::PreferredQuotePage(context.db(), preferred));
  if (TfrmStock* open = Existing()) {
    // Neither reloaded nor brought forward: the values wait for the next tab.
    open->siteName_ = siteName;
    open->pageAddress_ = address;
    return open;
  }
  // The window is shown at once; its first show event then fills the combo box and opens the first
  // tab.
  Instance() = new TfrmStock(context, siteName, address);
  Instance()->show();
  return Instance();
}

TfrmStock::TfrmStock(QuoteContext context, const QString& siteName, const QString& pageAddress)
    : QWidget(context.window, Qt::Window | Qt::WindowStaysOnTopHint), context_(std::move(context)),
      siteName_(siteName), pageAddress_(pageAddress) {
  setObjectName(QStringLiteral("frmStock"));
  setWindowTitle(QStringLiteral("股市行情"));
  // Closing the window deletes it, which also nulls Instance().
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  resize(kWidth, kHeight);
  CentreOnOwner(*this);
}

void TfrmStock::BuildControls() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("行情来源："), this));
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  ComboBox1->setMinimumWidth(160);
  bar->addWidget(ComboBox1);
  auto button = [this, bar](const char* name, const char* caption) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    bar->addWidget(b);
    return b;
  };
  BitBtn1 = button("BitBtn1", "刷新");
  BitBtn3 = button("BitBtn3", "新增窗口");
  BitBtn4 = button("BitBtn4", "关闭窗口");
  CheckBox1 = Named(new QCheckBox(QStringLiteral("定时轮换;时间"), this), "CheckBox1");
  bar->addWidget(CheckBox1);
  SpinEdit1 = Named(new QSpinBox(this), "SpinEdit1");
  // This is the seconds between rotations, 1 to 1200, starting at 5. The timer takes milliseconds,
  // so 5 becomes 5000.
  SpinEdit1->setRange(1, 1200);
  SpinEdit1->setValue(5);
  bar->addWidget(SpinEdit1);
  bar->addWidget(new QLabel(QStringLiteral("秒"), this));
  bar->addStretch(1);
  BitBtn2 = button("BitBtn2", "退出");
  column->addLayout(bar);

  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  column->addWidget(PageControl1, 1);
  // Panel2 is a hidden child of the tab widget, shown only for the length of a Timer1Timer call.
  Panel2 = Named(new QWidget(PageControl1), "Panel2");
  Panel2->setAutoFillBackground(true);
  Panel2->hide();

  Timer1 = Named(new QTimer(this), "Timer1");
  Timer1->setInterval(SpinEdit1->value() * 1000);

  connect(ComboBox1, &QComboBox::activated, this, &TfrmStock::ComboBox1Change);
  connect(BitBtn1, &QPushButton::clicked, this, &TfrmStock::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
  connect(BitBtn3, &QPushButton::clicked, this, &TfrmStock::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TfrmStock::BitBtn4Click);
  connect(CheckBox1, &QCheckBox::toggled, this, &TfrmStock::CheckBox1Click);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TfrmStock::SpinEdit1Change);
  connect(Timer1, &QTimer::timeout, this, &TfrmStock::Timer1Timer);
  // Only a user's tab click reaches tabs_; tab changes made by the code are masked by mirroring_.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (!mirroring_) tabs_.Activate(index);
  });
}

void TfrmStock::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // shown_ limits FormShow to the first show, so hiding and showing the window again neither
  // duplicates the combo entries nor opens another tab.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmStock::FormShow() {
  for (const settings::QuoteSite& site : market::ListQuoteSites(context_.db()))
    ComboBox1->addItem(FromStd(site.name));
  // The match is exact and case-sensitive; a name that is not listed gives -1, which leaves no
  // entry selected.
  ComboBox1->setCurrentIndex(ComboBox1->findText(siteName_, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  OpenTab();
}

Browser* TfrmStock::TabBrowser(int index) const {
  QWidget* page = PageControl1->widget(index);
  // Searches the page's children for a Browser; an index with no tab gives null.
  return page ? page->findChild<Browser*>() : nullptr;
}

void TfrmStock::OpenTab() {
  // tabs_ picks the position, and the widget is inserted at that same index so the two stay
  // aligned.
  const int at = tabs_.Open({ToStd(siteName_), ToStd(pageAddress_)});
  auto* page = new QWidget;
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(0, 0, 0, 0);
  auto* browser = new WebEngineBrowser(page, OutsidePagesProfile(), page);
  browser->View()->setObjectName(QStringLiteral("WebBrowser"));
  box->addWidget(browser->Widget());
  ExplainFailedLoads(browser->View()->page());
  box->addWidget(new LoadingSign(browser->View()->page(), page));
  // A page asking for a new window gets its web address in its own tab.
  connect(browser, &Browser::newWindowRequested, browser, [browser](const QString& address) {
    // The requested address loads in the requesting tab's own browser, and only when
    // IsQuotePageAddress accepts it; otherwise the request is dropped.
    if (market::IsQuotePageAddress(ToStd(address))) browser->Navigate(address);
  });
  mirroring_ = true;
  PageControl1->insertTab(at, page, siteName_);
  mirroring_ = false;
  ShowActiveTab();
  // An address that IsQuotePageAddress rejects is never loaded, so the new tab stays blank.
  if (market::IsQuotePageAddress(ToStd(pageAddress_))) browser->Navigate(pageAddress_);
}

void TfrmStock::ShowActiveTab() {
  mirroring_ = true;
  PageControl1->setCurrentIndex(tabs_.Active());
  mirroring_ = false;
}

void TfrmStock::ComboBox1Change() {
  // siteName_ takes the chosen text before the lookup, so it changes even for a name the lookup
  // rejects.
  siteName_ = ComboBox1->currentText();
  const auto site = market::LookUpQuoteSite(context_.db(), ToStd(siteName_));
  if (!site) return;
  pageAddress_ = FromStd(site->address);
  const int active = tabs_.Active();
  Browser* browser = TabBrowser(active);
  // With no tab open nothing is navigated, though pageAddress_ already holds the new address.
  if (!browser) return;
  // An address that is no web page shows the blank page rather than the
  // previous site under the new name.
  tabs_.ReplaceActive({site->name, market::TabAddress(site->address)});
  browser->Navigate(FromStd(market::TabAddress(site->address)));
  PageControl1->setTabText(active, siteName_);
}

void TfrmStock::BitBtn1Click() {
  if (Browser* browser = TabBrowser(tabs_.Active())) browser->Refresh();
}

void TfrmStock::BitBtn3Click() {
  const QString name = ComboBox1->currentText();
  const auto site = market::LookUpQuoteSite(context_.db(), ToStd(name));
  if (!site) return;
  // The tab is captioned with the site it shows.
  siteName_ = name;
  pageAddress_ = FromStd(site->address);
  OpenTab();
}

void TfrmStock::BitBtn4Click() {
  const int active = tabs_.Active();
  // The widget index is read before CloseActive, because after closing, tabs_.Active() can name
  // another tab. When CloseActive refuses, nothing is removed.
  if (!tabs_.CloseActive()) return;
  QWidget* page = PageControl1->widget(active);
  mirroring_ = true;
  PageControl1->removeTab(active);
  mirroring_ = false;
  // removeTab only detaches the page from the tab widget, so it is deleted here.
  delete page;
  ShowActiveTab();
}

void TfrmStock::CheckBox1Click() {
  // start(ms) sets the interval as well, taken from the spin box at the moment of ticking.
  if (CheckBox1->isChecked())
    Timer1->start(SpinEdit1->value() * 1000);
  else
    Timer1->stop();
}

void TfrmStock::SpinEdit1Change() {
  // For example, 30 in the spin box gives an interval of 30000 ms.
  Timer1->setInterval(SpinEdit1->value() * 1000);
}

void TfrmStock::Timer1Timer() {
  // Panel2 is stretched over the whole tab area and raised above the pages while the active tab
  // changes, then hidden again within the same call.
  Panel2->setGeometry(PageControl1->rect());
  Panel2->raise();
  Panel2->show();
  tabs_.Rotate();
  ShowActiveTab();
  Panel2->hide();
}

} // namespace lanshan::gui
