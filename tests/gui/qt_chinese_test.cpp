// Qt's own buttons and dialogs speak Chinese like the rest of the program.
#include "gui/app/qt_chinese.h"
#include "gui_test_support.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lanshan::gui::testing {
namespace {

TEST(QtChineseTest, StandardButtonsReadChinese) {
  ASSERT_TRUE(InstallQtChinese());
  QMessageBox box(QMessageBox::Question, QStringLiteral("标题"), QStringLiteral("问题"),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } cases[] = {
      {QMessageBox::Ok, "确定"},
      {QMessageBox::Cancel, "取消"},
      {QMessageBox::Yes, "是"},
      {QMessageBox::No, "否"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The mnemonic marker aside, as in "是(&Y)".
    EXPECT_TRUE(box.button(c.button)->text().startsWith(QString::fromUtf8(c.text)))
        << box.button(c.button)->text().toStdString();
  }
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
}

} // namespace
} // namespace lanshan::gui::testing
