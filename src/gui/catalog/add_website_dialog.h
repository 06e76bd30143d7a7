#pragma once
// Tfrmaddweb: a common website's name and address, checked by the core in
// the order the dialog has always checked them. Information sources and
// subscribed pages reuse it with its two lists: a kind list (which the
// subscription page window refills with its categories) and a mode list.

#include "core/catalog/website_address.h"
#include "core/net/proxy_settings.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lanshan::gui {

class Tfrmaddweb : public QDialog {
  Q_OBJECT
public:
  explicit Tfrmaddweb(UserPrompts& prompts, QWidget* parent = nullptr);
  ~Tfrmaddweb() override;

  // Editing: both fields filled, the caption changed.
  void PrepareEdit(const QString& name, const QString& address);
  // The checked name and address; `ok` false when cancelled.
  const catalog::WebsiteInput& Result() const { return result_; }

  // Both lists start hidden; the kind list holds "新闻", "论坛" under
  // "类  别:", the mode list the three collection modes with "快速采集" chosen.
  void ShowLists(bool kindList, bool modeList);
  // New entries under a new label, the list twice as wide; `current` chosen.
  void RefillKindList(const QString& label, const QStringList& entries, int current);
  // Chooses `text`, added to the kind list when it is not there.
  void SelectKind(const QString& text);
  void SelectMode(int index);
  QString KindText() const;
  int ModeIndex() const;

  // For sources and subscribed pages: a note under the address says when it
  // is a feed or its page announces one. The address is looked at on a
  // thread of its own when the user leaves the field, so the dialog never
  // waits for it.
  void EnableFeedNote(const net::ProxySettings& proxy);
  QString FeedNoteText() const;

  // Handlers
  void OkClick();

private:
  WindowPrompts prompts_;
  catalog::WebsiteInput result_;

  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QFormLayout* fields_ = nullptr;
  QLabel* kindLabel = nullptr;
  QComboBox* kindList = nullptr;
  QComboBox* modeList = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* feedNote = nullptr;

  void CheckFeed();
  void ShowFeedNote(const QString& note);
  bool feedNoteOn_ = false;
  net::ProxySettings proxy_;
  std::string probed_;
  int probeGeneration_ = 0;
  std::vector<std::jthread> probes_; // stopped and joined when the dialog goes
};

} // namespace lanshan::gui
