/*
 * Offers a batch picker whose list holds the core's two source kinds, kSourceKindNews first and
 * selected, and Kind returns the chosen text.
 */
#include "gui/catalog/kind_picker.h"

#include "core/catalog/info_sources.h"
#include "gui/widgets/widget_helpers.h"

#include <QComboBox>

namespace lanshan::gui {

TfrmeditNewstype::TfrmeditNewstype(QWidget* parent)
    : BatchPicker("frmeditNewstype", QStringLiteral("批量修改分类栏目"), QStringLiteral("分类栏目:"), parent),
      kindList(Place(Named(new QComboBox, "kindList"))) {
  kindList->addItems(
      {QString::fromUtf8(catalog::kSourceKindNews), QString::fromUtf8(catalog::kSourceKindForum)});
  kindList->setCurrentIndex(0);
}

QString TfrmeditNewstype::Kind() const {
  return kindList->currentText();
}

} // namespace lanshan::gui
