// Memory for pictures, written whole soon after they are made. Fresh memory
// costs a page fault at the first write of each 4 KB page, more than the
// write itself (a 1920 x 1080 picture took longer to fault in than to
// draw); this memory is aligned on and advised for the kernel's 2 MB pages,
// so that where the kernel allows it one fault maps 512 pages.
#ifndef KWO_APP_PICTURE_LARGEMEMORY_H_
#define KWO_APP_PICTURE_LARGEMEMORY_H_

#include <QImage>
#include <QSize>

#include <cstddef>

// `bytes` of uninitialised memory, released with std::free; null when memory
// is short.
void* AllocateLarge(std::size_t bytes);

// An image of `size` in such memory, of Format_RGB32 or another format of
// whole bytes per pixel, its pixels uninitialised; a null image when memory
// is short or the size is empty.
QImage NewLargePicture(QSize size, QImage::Format format = QImage::Format_RGB32);

// Whether `bytes` more of address space can be had now: false when a limit
// of the process's memory (ulimit -v) leaves less. Qt and fontconfig end the
// process when an allocation fails deep inside them (QtGui unwinds no
// exception), so what they will need is asked for before they start.
bool HasRoom(std::size_t bytes);

#endif  // KWO_APP_PICTURE_LARGEMEMORY_H_
