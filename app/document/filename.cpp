// File names kept as the system's bytes inside QString.
#include "document/filename.h"

#include <QUrl>
#include <dirent.h>

#include <memory>

namespace {

constexpr char16_t kEscape = 0xDC00;  // + the byte, for bytes of 0x80 and more
constexpr char16_t kReplacement = 0xFFFD;

bool IsEscape(char16_t c) { return c >= kEscape + 0x80 && c <= kEscape + 0xFF; }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at data[0..size), or 0. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
int SequenceLength(const unsigned char* data, qsizetype size) {
  const unsigned char lead = data[0];
  const int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || length > size) return 0;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(data[i])) return 0;
  }
  const unsigned char second = length > 1 ? data[1] : 0x80;
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // a surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return length;
}

// Replaces each run of parts of path holding U+FFFD by the one entry of its
// folder that reads as it.
QByteArray RealPart(const QByteArray& folder, const QString& shown) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.isEmpty() ? "." : folder.constData()), closedir);
  QByteArray found;
  int matches = 0;
  while (dir) {
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) break;
    if (QString::fromUtf8(entry->d_name) == shown) {
      found = entry->d_name;
      ++matches;
    }
  }
  return matches == 1 ? found : FileNameBytes(shown);
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  QString name;
  name.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    const int length = SequenceLength(data + at, bytes.size() - at);
    if (length == 0) {
      name += QChar(char16_t(kEscape + data[at++]));
      continue;
    }
    name += QString::fromUtf8(bytes.constData() + at, length);
    at += length;
  }
  return name;
}

QByteArray FileNameBytes(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  qsizetype start = 0;  // of the text not yet converted
  for (qsizetype at = 0; at <= name.size(); ++at) {
    const bool escape = at < name.size() && IsEscape(name[at].unicode()) &&
                        (at == 0 || !name[at - 1].isHighSurrogate());
    if (!escape && at < name.size()) continue;
    bytes += QStringView(name).mid(start, at - start).toUtf8();
    if (escape) bytes += char(name[at].unicode() - kEscape);
    start = at + 1;
  }
  return bytes;
}

QString ReadableName(const QString& text) {
  QString shown = text;
  for (qsizetype at = 0; at < shown.size(); ++at) {
    if (IsEscape(shown[at].unicode()) && (at == 0 || !shown[at - 1].isHighSurrogate())) shown[at] = QChar(kReplacement);
  }
  return shown;
}

QString FileNameOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return QString();
  return FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString SystemFileName(const QString& shown) {
  if (!shown.contains(QChar(kReplacement))) return shown;
  const QStringList parts = shown.split('/');
  QByteArray path;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    path += parts[i].contains(QChar(kReplacement)) ? RealPart(path, parts[i]) : FileNameBytes(parts[i]);
  }
  return FileNameFromBytes(path);
}
