// One deterministic main for every test binary: C number locale, offscreen
// platform, and a throw-away settings folder so no test can touch the user's
// real configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir home;
  setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
  setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("KerrowTest");
  QApplication::setApplicationName("KerrowTest");
  std::setlocale(LC_ALL, "C");
  return RUN_ALL_TESTS();
}
