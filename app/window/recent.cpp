// The list of recent documents in the user's configuration.
#include "window/recent.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kKey = QStringLiteral("documents/recents");

QString Absolute(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

}  // namespace

TRecentDocuments::TRecentDocuments(const QString& settingsFile) : SettingsFile(settingsFile) {}

QString TRecentDocuments::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kwo/kwo.conf";
}

// Read afresh each time: another KWO may have changed the list.
QStringList TRecentDocuments::Files() const {
  return QSettings(SettingsFile, QSettings::IniFormat).value(kKey).toStringList().mid(0, kMaxDocuments);
}

void TRecentDocuments::Add(const QString& fileName) {
  QStringList files = Files();
  files.removeAll(Absolute(fileName));
  files.prepend(Absolute(fileName));
  Store(files.mid(0, kMaxDocuments));
}

void TRecentDocuments::Remove(const QString& fileName) {
  QStringList files = Files();
  files.removeAll(Absolute(fileName));
  Store(files);
}

void TRecentDocuments::Store(const QStringList& files) const {
  QSettings settings(SettingsFile, QSettings::IniFormat);
  settings.setValue(kKey, files);
}
