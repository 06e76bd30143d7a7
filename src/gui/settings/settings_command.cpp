#include "gui/settings/settings_command.h"

#include "core/settings/quote_sites.h"
#include "core/settings/settings_form.h"
#include "core/settings/settings_saver.h"
#include "core/settings/startup_rules.h"
#include "core/store/database.h"
#include "gui/settings/settings_dialog.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/user_prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>

#include <exception>

namespace lanshan::gui {

SettingsCommand::SettingsCommand(SettingsContext context)
    : QObject(context.window), context_(std::move(context)) {
  setObjectName(QStringLiteral("settingsCommand"));
  connect(context_.button, &QAction::triggered, this, &SettingsCommand::ToolButton7Click);
}

void SettingsCommand::ToolButton7Click() {
  settings::SettingsStore& settings = context_.settings;
  settings::Settings edited = *settings.Current();
  std::vector<std::string> quoteSites;
  if (store::Database* db = context_.db()) {
    try {
      quoteSites = settings::LoadQuoteSiteNames(*db);
    } catch (const std::exception& e) {
      // The dialog still opens; the quote-site list stays empty.
      qWarning() << "quote sites:" << e.what();
    }
  }

  bool accepted = false;
  {
    TfrmSysset dialog(settings::FormFromSettings(edited, std::move(quoteSites)), context_.prompts,
                      context_.window);
    dialog.SetListenAction(context_.playReminderSound);
    accepted = dialog.exec() == QDialog::Accepted;
    QCoreApplication::processEvents();
    if (accepted) settings::ApplyForm(dialog.Form(), edited);
  }

  if (accepted) {
    // The page layout switches follow the settings only when the dialog
    // changed them, so a layout picked from the page menu survives an
    // unrelated change.
    const settings::SettingsSnapshot before = settings.Current();
    if (edited.bbbsStyle != before->bbbsStyle) context_.view.forumStyle = edited.bbbsStyle;
    if (edited.bClassbyKey != before->bClassbyKey) context_.view.groupByKeyword = edited.bClassbyKey;
    // The new values stand in memory whether or not the row can be written.
    // pageDepth keeps its start-up value: it is derived only when the row is loaded.
    settings.Publish(edited);
    // Without a database there is no row to write, as with a missing row.
    if (store::Database* db = context_.db()) {
      try {
        settings::SaveSettings(*db, edited);
      } catch (const std::exception& e) {
        context_.prompts.Inform(QStringLiteral("保存系统设置出错:") + QString::fromUtf8(e.what()));
      }
    }
  }

  context_.applyVisibility();
  UpdateReminderIcon();
}

void SettingsCommand::UpdateReminderIcon() {
  const settings::SettingsSnapshot s = context_.settings.Current();
  switch (settings::ReminderIconFor(s->newstyle, s->newinfo)) {
  case settings::ReminderIcon::Voice:
    context_.reminderIcon->setPixmap(SpeakerPicture());
    break;
  case settings::ReminderIcon::Window:
    context_.reminderIcon->setPixmap(PopupWindowPicture());
    break;
  case settings::ReminderIcon::Muted:
    context_.reminderIcon->setPixmap(MutedSpeakerPicture());
    break;
  case settings::ReminderIcon::Unchanged:
    break;
  }
}

} // namespace lanshan::gui
