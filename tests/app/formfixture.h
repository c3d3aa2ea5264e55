// A shown main window whose messages are recorded instead of shown, with
// helpers to look at its picture.
#ifndef KWO_TESTS_APP_FORMFIXTURE_H_
#define KWO_TESTS_APP_FORMFIXTURE_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "window/paintbox.h"
#include "window/ukwow.h"

class FormTest : public testing::Test {
 protected:
  FormTest() {
    form.ShowMessage = [this](const QString& caption, const QString& text) {
      messages.append(caption + " | " + text);
    };
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // Gives the client area (and so the paint box) this size.
  void SetClientSize(int width, int height) {
    QWidget* client = form.centralWidget();
    form.resize(form.width() + width - client->width(), form.height() + height - client->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->size() == QSize(width, height); }));
  }

  QImage Picture() {
    QImage image(form.PaintBox->size(), QImage::Format_RGB32);
    form.PaintBox->render(&image);
    return image;
  }

  static int Count(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    }
    return n;
  }

  // Runs `answer` once the next modal dialog's loop has started (answer
  // closes it with accept() or reject()).
  static void AnswerNextDialog(const std::function<void()>& answer) { QTimer::singleShot(0, answer); }

  // Runs `command`, giving `look` the modal dialog it opens (null when none
  // opens), then closes the dialog with reject().
  void LookAtDialogOf(void (TFormKwo::*command)(), const std::function<void(QDialog*)>& look) {
    AnswerNextDialog([&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      look(dialog);
      if (dialog) dialog->reject();
    });
    (form.*command)();
  }

  QString Cell(int column, int row) const {
    QTableWidgetItem* cell = form.StringGrid->item(row, column);
    return cell ? cell->text() : QString();
  }

  TFormKwo form;
  QStringList messages;
};

// Sends a drop of `paths` to the window, entering it first as a real drag does.
inline void Drop(QWidget& form, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
}

inline void PrintTo(const QColor& colour, std::ostream* os) {
  *os << "rgb(" << colour.red() << "," << colour.green() << "," << colour.blue() << ")";
}

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kDarkBlue(0, 0, 128), kDarkRed(128, 0, 0),
    kDarkGreen(0, 128, 0), kOlive(128, 128, 0);

#endif  // KWO_TESTS_APP_FORMFIXTURE_H_
