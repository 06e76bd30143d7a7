// GoogleTest with one QApplication for every window test.
#include "gui/pages/pseudo_addresses.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // As in the program: schemes and shared contexts before the application.
  lanshan::gui::RegisterPseudoAddressSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("岚杉新闻定制"));
  return RUN_ALL_TESTS();
}
