// PNG files of the program's pictures, made fast: a picture of at most 256
// colours (the graph uses at most the 16 of its colour table) is written as
// a palette image of 1, 2, 4 or 8 bits per pixel, compressed for speed.
#ifndef KWO_APP_PNGFILE_H_
#define KWO_APP_PNGFILE_H_

#include <QByteArray>
#include <QImage>

// The PNG file of `picture`, whose pixels it holds exactly; its resolution
// is the picture's dots per metre. A Format_Mono picture keeps its two
// colours; a Format_Indexed8 one, or a Format_RGB32 one of at most 256
// colours, is written with its colours in order of appearance, a scanline
// at a time; any other goes through Qt's writer. Empty when the file cannot
// be made (a null picture, memory short).
QByteArray EncodePng(const QImage& picture);

#endif  // KWO_APP_PNGFILE_H_
