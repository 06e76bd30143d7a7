#pragma once
// Qt's own texts (standard buttons, file dialogs, dates) in Chinese, as the
// program's own texts are, whatever the desktop's language.

namespace lanshan::gui {

// Installs Qt's Chinese translations on the running application; false when
// they are not installed on this system (the texts then stay English).
bool InstallQtChinese();

} // namespace lanshan::gui
