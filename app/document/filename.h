// File names as the system gives them: bytes, which need not be valid UTF-8
// (a Latin-1 "r\xe9sum\xe9.png" from an old disk). Such a name is carried in a
// QString without loss, each byte that is not part of valid UTF-8 as the
// lone surrogate U+DC80..U+DCFF, and turned back into the very same bytes for
// the system's calls. Qt's own conversions would replace those bytes by
// U+FFFD and name another file.
#ifndef KWO_APP_DOCUMENT_FILENAME_H_
#define KWO_APP_DOCUMENT_FILENAME_H_

#include <QByteArray>
#include <QString>

class QUrl;

// The name that bytes spell; FileNameBytes gives the bytes back.
QString FileNameFromBytes(const QByteArray& bytes);

// The bytes of a name made by FileNameFromBytes, or of any text (as UTF-8).
QByteArray FileNameBytes(const QString& name);

// text with each byte carried as above shown as U+FFFD, for messages.
QString ReadableName(const QString& text);

// The local file that a file: URL names, its percent-encoded bytes as they
// are (a dropped file).
QString FileNameOfUrl(const QUrl& url);

// The name of the existing file that a dialog showed as shown: a dialog
// lists names through Qt's conversions, so each part of the path that holds
// U+FFFD is looked for in its folder among the names that read the same;
// parts found once are replaced by the real ones. Any other name is itself.
QString SystemFileName(const QString& shown);

#endif  // KWO_APP_DOCUMENT_FILENAME_H_
