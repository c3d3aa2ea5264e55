// The list of recent documents in the user's configuration.
#include "window/recent.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "document/filename.h"

namespace {

const QString kKey = QStringLiteral("documents/recents");

// Made absolute and clean as text, from the folder's bytes: QFileInfo passes
// a name that it has to change through the system's conversion, which turns
// the bytes that are not UTF-8 into U+FFFD.
QString Absolute(const QString& fileName) {
  if (QDir::isAbsolutePath(fileName)) return QDir::cleanPath(fileName);
  const std::unique_ptr<char, void (*)(void*)> folder(getcwd(nullptr, 0), std::free);
  return folder ? QDir::cleanPath(FileNameFromBytes(folder.get()) + '/' + fileName) : fileName;
}

}  // namespace

TRecentDocuments::TRecentDocuments(const QString& settingsFile) : SettingsFile(settingsFile) {}

QString TRecentDocuments::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kwo/kwo.conf";
}

// Read afresh each time: another KWO may have changed the list. A name kept
// as text by an older KWO reads as its UTF-8 bytes; its list of one name
// reads as that text alone.
QStringList TRecentDocuments::Files() const {
  const QVariant value = QSettings(SettingsFile, QSettings::IniFormat).value(kKey);
  const QVariantList stored = value.typeId() == QMetaType::QString ? QVariantList{value} : value.toList();
  QStringList files;
  for (const QVariant& name : stored.mid(0, kMaxDocuments)) files.append(FileNameFromBytes(name.toByteArray()));
  return files;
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

// As bytes: QSettings writes text as UTF-8, which would lose the bytes of a
// name that is not valid UTF-8.
void TRecentDocuments::Store(const QStringList& files) const {
  QVariantList names;
  for (const QString& file : files) names.append(FileNameBytes(file));
  QSettings(SettingsFile, QSettings::IniFormat).setValue(kKey, names);
}
