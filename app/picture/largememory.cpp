// Memory for pictures, on the kernel's large pages, so that a picture is not slowed by page faults.
#include "picture/largememory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  // From half a huge page on, one fault costs less than 256 small ones.
  if (bytes < kHugePage / 2) return std::malloc(bytes);
  if (bytes > SIZE_MAX - kHugePage) return nullptr;
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  // Only advice: without huge pages the memory is faulted in as usual.
  if (memory) madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

bool HasRoom(std::size_t bytes) {
  // Address space alone, never touched: the limit counts it, the memory is not used.
  void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
  return true;
}

QImage NewLargePicture(QSize size, QImage::Format format) {
  if (size.isEmpty()) return QImage();
  // Scanlines of whole 32-bit words, as QImage makes its own.
  const qsizetype line = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() / 8 + 3) / 4 * 4;
  void* memory = AllocateLarge(std::size_t(line) * std::size_t(size.height()));
  if (!memory) return QImage();
  return QImage(static_cast<uchar*>(memory), size.width(), size.height(), line, format, std::free,
                memory);
}
