#pragma once
// krwtool render run as a separate process on the offscreen platform, as
// its users run it; only in builds with krwtool (KRWTOOL_PATH).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kerrow::ui::test {

struct RenderResult {
  int ExitCode = -1;  // stays -1 when the run does not finish
  QStringList Lines;  // stdout
  QString Errors;
};

inline RenderResult Render(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(KRWTOOL_PATH, QStringList{"render"} + args);
  RenderResult r;
  if (!p.waitForFinished(60000)) return r;
  r.ExitCode = p.exitCode();
  r.Lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
  r.Errors = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace kerrow::ui::test
