// The program's name and version, as the About box, "kwo --version" and the
// desktop see them.
#ifndef KWO_APP_PROGRAM_VERSION_H_
#define KWO_APP_PROGRAM_VERSION_H_

#include <QGuiApplication>

#include "program/package.h"

inline constexpr char kKwoVersion[] = "1.2b";

// Names the application to Qt before it is made: the name its settings go
// under, and the desktop entry that stands for its windows.
inline void NameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("KWO"));
  QGuiApplication::setDesktopFileName(QLatin1String(kKwoApplicationId));
}

#endif  // KWO_APP_PROGRAM_VERSION_H_
