#pragma once
// The options of the record tests' helper programs: "--name value" pairs.
#include <QString>
#include <QStringList>

namespace kerrow::test {

// The value after the option name, else fallback.
inline QString OptionValue(const QStringList& args, const char* name, const QString& fallback = {}) {
  const int i = static_cast<int>(args.indexOf(QLatin1String(name)));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

}  // namespace kerrow::test
