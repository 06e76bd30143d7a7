// TfrmMain's settings command: the dialog on the in-memory settings, the row
// written back, the window brought in line with the result.
#include "core/settings/quote_sites.h"
#include "core/settings/settings_form.h"
#include "core/settings/settings_saver.h"
#include "core/settings/startup_rules.h"
#include "core/store/database.h"
#include "gui/app/main_window.h"
#include "gui/notify/reminder_commands.h"
#include "gui/settings/settings_dialog.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/user_prompts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>

#include <exception>

namespace lanshan::gui {

void TfrmMain::ToolButton7Click() {
  settings::Settings edited = *settings_.Current();
  std::vector<std::string> quoteSites;
  if (db_) {
    try {
      quoteSites = settings::LoadQuoteSiteNames(*db_);
    } catch (const std::exception& e) {
      // The dialog still opens; the quote-site list stays empty.
      qWarning() << "quote sites:" << e.what();
    }
  }

  bool accepted = false;
  {
    TfrmSysset dialog(settings::FormFromSettings(edited, std::move(quoteSites)), prompts_, this);
    dialog.SetListenAction([this] { reminders_->PlayReminderSound(); });
    accepted = dialog.exec() == QDialog::Accepted;
    QCoreApplication::processEvents();
    if (accepted) settings::ApplyForm(dialog.Form(), edited);
  }

  if (accepted) {
    // The page layout switches follow the settings only when the dialog
    // changed them, so a layout picked from the page menu survives an
    // unrelated change.
    const settings::SettingsSnapshot before = settings_.Current();
    if (edited.bbbsStyle != before->bbbsStyle) view_.forumStyle = edited.bbbsStyle;
    if (edited.bClassbyKey != before->bClassbyKey) view_.groupByKeyword = edited.bClassbyKey;
    // The new values stand in memory whether or not the row can be written.
    // pageDepth keeps its start-up value: it is derived only when the row is loaded.
    settings_.Publish(edited);
    // Without a database there is no row to write, as with a missing row.
    if (db_) {
      try {
        settings::SaveSettings(*db_, edited);
      } catch (const std::exception& e) {
        prompts_.Inform(QStringLiteral("保存系统设置出错:") + QString::fromUtf8(e.what()));
      }
    }
  }

  ApplyVisibilitySettings();
  UpdateReminderIcon();
}

void TfrmMain::UpdateReminderIcon() {
  const settings::SettingsSnapshot s = settings_.Current();
  switch (settings::ReminderIconFor(s->newstyle, s->newinfo)) {
  case settings::ReminderIcon::Voice:
    status_.Image2->setPixmap(SpeakerPicture());
    break;
  case settings::ReminderIcon::Window:
    status_.Image2->setPixmap(PopupWindowPicture());
    break;
  case settings::ReminderIcon::Muted:
    status_.Image2->setPixmap(MutedSpeakerPicture());
    break;
  case settings::ReminderIcon::Unchanged:
    break;
  }
}

} // namespace lanshan::gui
