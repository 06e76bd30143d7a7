/*
 * Builds the dialog for adding or editing a common website by name and address. Callers can turn
 * on optional rows: a kind list, a collection-mode list and a feed note. OkClick passes the name
 * and address through CheckWebsiteInput and keeps the checked result only when it passes;
 * cancelling empties result_. With the feed note enabled, leaving the address field probes the
 * address on a background jthread. A generation counter lets only the newest probe's answer reach
 * the label, and the destructor asks every probe still held to stop.
 */
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/enter_key_walk.h"
#include "gui/widgets/guarded.h"

#include "core/collect/feed_probe.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lanshan::gui {

namespace {

constexpr int kListWidth = 110;
// Row indexes in fields_ follow the order the constructor adds rows: name 0, address 1, feed note
// 2, kind 3, mode 4. Reordering the rows means changing these.
constexpr int kFeedRow = 2;
constexpr int kKindRow = 3;
constexpr int kModeRow = 4;
// Heights added to the base height of 187 for each optional row that is shown.
constexpr int kRowHeight = 30;
constexpr int kNoteHeight = 20;

// A list at its own width, not stretched over the row.
QHBoxLayout* Unstretched(QComboBox* list) {
  list->setFixedWidth(kListWidth);
  auto* row = new QHBoxLayout;
  row->addWidget(list);
  row->addStretch(1);
  return row;
}

} // namespace

Tfrmaddweb::Tfrmaddweb(UserPrompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts, this) {
  setObjectName(QStringLiteral("frmaddweb"));
  setWindowTitle(QStringLiteral("新增常用网址"));
  setFixedSize(343, 187);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(QStringLiteral("http://"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setAttribute(Qt::WA_InputMethodEnabled, false);
  okButton = new QPushButton(QStringLiteral("确   定"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  cancelButton = new QPushButton(QStringLiteral("取  消"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {okButton, cancelButton})
    button->setAutoDefault(false);

  kindList = Named(new QComboBox(this), "kindList");
  kindList->addItems({QStringLiteral("新闻"), QStringLiteral("论坛")});
  modeList = Named(new QComboBox(this), "modeList");
  modeList->addItems({QStringLiteral("深度采集"), QStringLiteral("快速采集"), QStringLiteral("极速采集")});
  // The default mode is index 1, 快速采集.
  modeList->setCurrentIndex(1);
  kindLabel = Named(new QLabel(QStringLiteral("类  别:"), this), "kindLabel");

  auto* fields = new QFormLayout;
  fields_ = fields;
  fields->addRow(QStringLiteral("网 站 名:"), Edit1);
  fields->addRow(QStringLiteral("网     址:"), Edit2);
  feedNote = Named(new QLabel(this), "feedNote");
  feedNote->setStyleSheet(QStringLiteral("color:#0000A0"));
  fields->addRow(QString(), feedNote);
  // The feed-note row stays hidden until EnableFeedNote; hidden rows still count toward the
  // indexes above.
  fields->setRowVisible(kFeedRow, false);
  fields->addRow(kindLabel, Unstretched(kindList));
  fields->addRow(QStringLiteral("采集方式:"), Unstretched(modeList));
  fields->setRowVisible(kKindRow, false);
  fields->setRowVisible(kModeRow, false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* box = new QVBoxLayout(this);
  box->addLayout(fields);
  box->addStretch(1);
  box->addLayout(buttons);

  // Enter in a field moves to the next control (the key itself is swallowed);
  // on a button it presses the button.
  new EnterKeyWalk({Edit1, Edit2, kindList, modeList, okButton, cancelButton}, this);
  connect(okButton, &QPushButton::clicked, this, [this] { Guarded([this] { OkClick(); }); });
  // result_ is emptied on cancel, so a caller finds no checked input after a rejected dialog.
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    result_ = {};
    reject();
  });
}

void Tfrmaddweb::PrepareEdit(const QString& name, const QString& address) {
  setWindowTitle(QStringLiteral("编辑常用网站信息"));
  Edit1->setText(name);
  Edit2->setText(address);
}

// Each jthread in probes_ joins when it is destroyed after this body runs. Asking them all to stop
// first keeps those joins from waiting out a whole probe, and the probe's own stop check keeps it
// from posting a note.
Tfrmaddweb::~Tfrmaddweb() {
  for (std::jthread& probe : probes_)
    probe.request_stop(); // a request in flight ends at once
}

void Tfrmaddweb::ShowLists(bool kind, bool mode) {
  fields_->setRowVisible(kKindRow, kind);
  fields_->setRowVisible(kModeRow, mode);
  // Taller by the rows shown, never narrower.
  setFixedSize(343, 187 + kRowHeight * ((kind ? 1 : 0) + (mode ? 1 : 0)) + (feedNoteOn_ ? kNoteHeight : 0));
}

void Tfrmaddweb::EnableFeedNote(const net::ProxySettings& proxy) {
  feedNoteOn_ = true;
  proxy_ = proxy;
  // This grows from the current size rather than the base; a later ShowLists recomputes the total
  // from the base with feedNoteOn_ included.
  setFixedSize(width(), height() + kNoteHeight);
  fields_->setRowVisible(kFeedRow, true);
  // Only when the user leaves the field: opening an edit asks nothing of the network.
  connect(Edit2, &QLineEdit::editingFinished, this, [this] { CheckFeed(); });
}

QString Tfrmaddweb::FeedNoteText() const {
  return feedNote->toolTip(); // whole, where the label may show it shortened
}

void Tfrmaddweb::ShowFeedNote(const QString& note) {
  feedNote->setToolTip(note);
  // The label shows the note shortened in the middle to the address box's width, and the tooltip
  // keeps the whole text.
  feedNote->setText(feedNote->fontMetrics().elidedText(note, Qt::ElideMiddle, Edit2->width()));
}

void Tfrmaddweb::CheckFeed() {
  std::string address = ToStd(Edit2->text().trimmed());
  if (address.find("://") == std::string::npos) address = "http://" + address;
  // Leaving the field with the address unchanged does not probe again.
  if (address == probed_) return;
  probed_ = address;
  // The generation is raised before the note is cleared, so an answer still on its way from an
  // older probe is dropped.
  const int generation = ++probeGeneration_;
  ShowFeedNote({});
  if (address.size() <= 8) return; // "http://" alone
  // The probe works on copies of the address, generation and proxy, so it reads no dialog fields
  // off the GUI thread. Each probe stays in probes_ until the dialog is destroyed.
  probes_.emplace_back([this, address, generation, proxy = proxy_](std::stop_token stop) {
    const std::string note = collect::FeedNote(collect::ProbeFeedAddress(address, proxy, stop));
    if (stop.stop_requested()) return;
    // The note is queued to the dialog's thread and shown only if no later CheckFeed has started
    // in the meantime.
    QMetaObject::invokeMethod(
        this,
        [this, note, generation] {
          if (generation == probeGeneration_) ShowFeedNote(FromStd(note));
        },
        Qt::QueuedConnection);
  });
}

void Tfrmaddweb::RefillKindList(const QString& label, const QStringList& entries, int current) {
  kindLabel->setText(label);
  kindList->clear();
  kindList->addItems(entries);
  // The index is clamped to the list: with 3 entries, a current of 5 selects 2 and -1 selects 0.
  // An empty list selects nothing.
  kindList->setCurrentIndex(entries.isEmpty() ? -1 : std::clamp(current, 0, int(entries.size()) - 1));
  kindList->setFixedWidth(2 * kListWidth);
}

void Tfrmaddweb::SelectKind(const QString& text) {
  // A kind from elsewhere (a workbook, an older file) joins the list, so
  // confirming the dialog keeps it.
  if (kindList->findText(text) < 0) kindList->addItem(text);
  kindList->setCurrentIndex(kindList->findText(text));
}

void Tfrmaddweb::SelectMode(int index) {
  // An out-of-range index is ignored, leaving the mode as it was, 快速采集 unless it was changed.
  if (index >= 0 && index < modeList->count()) modeList->setCurrentIndex(index);
}

QString Tfrmaddweb::KindText() const {
  return kindList->currentText();
}

int Tfrmaddweb::ModeIndex() const {
  return modeList->currentIndex();
}

void Tfrmaddweb::OkClick() {
  // Validation and cleaning belong to the core; a refusal shows its message and keeps the dialog
  // open for correction.
  catalog::WebsiteInput checked = catalog::CheckWebsiteInput(ToStd(Edit1->text()), ToStd(Edit2->text()));
  if (!checked.ok) {
    prompts_.Inform(FromStd(checked.message));
    return;
  }
  result_ = std::move(checked);
  accept();
}

} // namespace lanshan::gui
