// Picture files of a curve document: PNG as the paint box shows it, SVG and
// PDF as vector pictures drawn by the same calls. One writer for the command
// line and the window's "Exporter l'image...".
#ifndef KWO_APP_PICTURE_PICTUREFILE_H_
#define KWO_APP_PICTURE_PICTUREFILE_H_

#include <QByteArray>
#include <QString>

class TCurveDocument;

enum class TPictureKind { Png, Svg, Pdf };

// The finest PNG picture: kMaxPngScale device pixels a pixel each way.
inline constexpr int kMaxPngScale = 4;

// The kind that fileName's suffix names (".png", ".svg", ".pdf", any case);
// false for any other name.
bool PictureKindOf(const QString& fileName, TPictureKind& kind);

// Draws doc at its graph's Width x Height and writes it to fileName ("-":
// standard output), replacing a file as a whole. PNG: the paint box's
// picture, `scale` (1 to kMaxPngScale) times the pixels in each direction;
// SVG and PDF: vector pictures of Width x Height points (scale unused).
// `mono`: the clipboard's black-and-white picture. False with a French error
// text.
bool SavePicture(TCurveDocument& doc, const QString& fileName, TPictureKind kind, int scale, bool mono,
                 QString& error);

// Writes bytes over fileName as ReplaceFile does (a failure leaves an old
// file as it was, unless the error text says that it was overwritten in
// place in part); false with the French error text.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString& error);

// The error text of a picture that memory is too short for.
QString PictureMemoryError();
// The error text of a picture that standard output did not take; error is
// one that FileErrorText tells (kClosedStream for an output closed at start).
QString StandardOutputError(int error);

#endif  // KWO_APP_PICTURE_PICTUREFILE_H_
