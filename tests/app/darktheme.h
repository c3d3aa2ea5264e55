// A dark desktop theme for the widget tests: Fusion with a dark palette,
// the application's style and palette given back afterwards; and a measure
// of whether text can be read on a rendered widget.
#ifndef KWO_TESTS_APP_DARKTHEME_H_
#define KWO_TESTS_APP_DARKTHEME_H_

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QWidget>
#include <cstdlib>

class DarkTheme {
 public:
  DarkTheme() : palette_(QApplication::palette()), style_(QApplication::style()->name()) {
    QApplication::setStyle("Fusion");
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text},
                                {QPalette::Base, base}, {QPalette::AlternateBase, window},
                                {QPalette::Text, text}, {QPalette::Button, window},
                                {QPalette::ButtonText, text}, {QPalette::ToolTipBase, base},
                                {QPalette::ToolTipText, text}})
      dark.setColor(role, colour);
    QApplication::setPalette(dark);
  }
  ~DarkTheme() {
    QApplication::setStyle(style_);
    QApplication::setPalette(palette_);
  }
  DarkTheme(const DarkTheme&) = delete;
  DarkTheme& operator=(const DarkTheme&) = delete;

 private:
  QPalette palette_;
  QString style_;
};

// Pixels of `area` (in widget's coordinates) whose grey level is far from
// that of the area's first pixel, its background: none when the text there
// has the colour of what lies behind it.
inline int ReadablePixels(QWidget* widget, QRect area) {
  const QImage image = widget->grab(area).toImage();
  const int back = qGray(image.pixel(0, 0));
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += std::abs(qGray(image.pixel(x, y)) - back) > 96;
  return n;
}

#endif  // KWO_TESTS_APP_DARKTHEME_H_
