// TRecentDocuments: the documents last opened or saved, newest first, kept
// in the user's configuration ($XDG_CONFIG_HOME/kwo/kwo.conf, else
// ~/.config/kwo/kwo.conf) so that every KWO sees the same list. The names
// are those of document/filename.h, kept there as their bytes.
#ifndef KWO_APP_WINDOW_RECENT_H_
#define KWO_APP_WINDOW_RECENT_H_

#include <QString>
#include <QStringList>

class TRecentDocuments {
 public:
  static constexpr int kMaxDocuments = 8;

  // The list kept in settingsFile (an INI file).
  explicit TRecentDocuments(const QString& settingsFile = DefaultFile());

  // The configuration file of the user, under the XDG folders.
  static QString DefaultFile();

  // Absolute names, newest first, at most kMaxDocuments.
  QStringList Files() const;
  // fileName (made absolute) at the front; the oldest beyond kMaxDocuments go.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);

 private:
  void Store(const QStringList& files) const;

  QString SettingsFile;
};

#endif  // KWO_APP_WINDOW_RECENT_H_
