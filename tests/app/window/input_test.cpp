// The function-entry dialog: its fields and what OK sets.
#include "window/input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Types each character as a key press carrying it (QTest's key clicks only
// know Latin-1 keys).
void Type(QWidget* widget, const QString& text) {
  // The key code is the same for every character, so only the event's text can tell the field what
  // was typed. sendEvent delivers at once: the field's text can be checked as soon as this
  // returns.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

// A new Form is built for each test, so text, focus or a dialog result left by one test does not
// reach the next.
class InputFormTest : public testing::Test {
 protected:
  TInputForm Form;
};

TEST_F(InputFormTest, WindowFontAndTexts) {
  EXPECT_EQ(Form.objectName(), "InputForm");
  EXPECT_EQ(Form.windowTitle(), "Fonctions à tracer");
  EXPECT_EQ(Form.size(), QSize(317, 246));
  // Equal limits keep the user from resizing the dialog.
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  // This is the family asked for; the QFontInfo check below looks at the one the system really
  // resolves it to.
  EXPECT_EQ(Form.font().family(), "MS Sans Serif");
  EXPECT_EQ(Form.font().pixelSize(), 11);
  EXPECT_TRUE(Form.font().bold());
  // Without that family on the system, the metric-compatible one is used.
  EXPECT_EQ(QFontInfo(Form.font()).family(), "Liberation Sans");

  EXPECT_NE(Form.findChild<QFrame*>("Bevel1"), nullptr);
  const std::pair<const char*, const char*> labels[] = {{"Label1", "Entrer les fonctions :"},
                                                        {"Label2", "Y1 = "},
                                                        {"Label3", "Y2 = "},
                                                        {"Label4", "Y3 = "},
                                                        {"Label5", "Y4 = "}};
  for (const auto& [name, text] : labels) {
    const auto* label = Form.findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), text);
  }
  // The fields are indexed by their formula's number, 1 to 4, so slot 0 stays null and loops start
  // at 1.
  EXPECT_EQ(Form.InputFonc[0], nullptr);
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(Form.InputFonc[i], Form.findChild<QLineEdit*>(QString("InputFonc%1").arg(i)));
    EXPECT_EQ(Form.InputFonc[i]->maxLength(), 255);
  }
  EXPECT_EQ(Form.OKBtn->objectName(), "OKBtn");
  EXPECT_EQ(Form.OKBtn->text(), "OK");
  EXPECT_EQ(Form.CancelBtn->objectName(), "CancelBtn");
  EXPECT_EQ(Form.CancelBtn->text(), "Annuler");
}

TEST_F(InputFormTest, OpensCentredWithTheFirstFieldFocused) {
  Form.show();
  // Focus is moved away before hiding, so the second show() has to bring it back to the first
  // field by itself.
  Form.InputFonc[3]->setFocus();
  Form.hide();
  Form.InputFonc[1]->setText("SIN(X)");
  Form.show();
  EXPECT_EQ(Form.focusWidget(), Form.InputFonc[1]);
  EXPECT_EQ(Form.InputFonc[1]->selectedText(), "SIN(X)");
  const QRect screen = Form.screen()->geometry();
  // One pixel is allowed for rounding: 317 columns centred on a screen 1920 wide leave 1603, which
  // split into 801 and 802.
  EXPECT_LE(std::abs(Form.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(Form.frameGeometry().center().y() - screen.center().y()), 1);
  Form.hide();
}

TEST_F(InputFormTest, ButtonsCloseWithTheirResult) {
  for (QPushButton* button : {Form.OKBtn, Form.CancelBtn}) {
    // exec() blocks until the dialog closes, so the click is queued first and runs inside the
    // dialog's own event loop. The same Form is run twice, so the second result must not be left
    // over from the first.
    QTimer::singleShot(0, button, &QPushButton::click);
    const int result = Form.exec();
    EXPECT_EQ(result, button == Form.OKBtn ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST_F(InputFormTest, OnlyWindows1252CharactersCanBeTyped) {
  QLineEdit* field = Form.InputFonc[2];
  // The euro sign is in Windows-1252 but not in Latin-1, so a Latin-1 filter would fail here.
  Type(field, QString::fromUtf8("2x²+é€"));
  EXPECT_EQ(field->text(), QString::fromUtf8("2x²+é€"));
  Type(field, QString::fromUtf8("≤中"));
  EXPECT_EQ(field->text(), QString::fromUtf8("2x²+é€"));
  // One character outside the set refuses the whole insertion: the 1 and the X do not get in
  // either.
  field->insert(QString::fromUtf8("1≤X"));  // as a paste does
  EXPECT_EQ(field->text(), QString::fromUtf8("2x²+é€"));
}

TEST_F(InputFormTest, FieldsHoldAtMost255CharactersTypedOrPasted) {
  QTest::keyClicks(Form.InputFonc[4], QString(300, 'X'));
  EXPECT_EQ(Form.InputFonc[4]->text(), QString(255, 'X'));
  Form.InputFonc[3]->setText("1+");
  // "1+" already takes 2 of the 255 places, so 253 of the 300 characters fit. A paste that is too
  // long is cut, not refused.
  QGuiApplication::clipboard()->setText(QString(300, '2'));
  Form.InputFonc[3]->paste();
  EXPECT_EQ(Form.InputFonc[3]->text(), "1+" + QString(253, '2'));
}

// The title sits at the top of the frame, the fields share its height below.
TEST_F(InputFormTest, TitleHasNoEmptyBandAboveIt) {
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  const auto* title = Form.findChild<QLabel*>("Label1");
  const auto* frame = Form.findChild<QFrame*>("Bevel1");
  EXPECT_EQ(title->y(), title->x());  // as far from the frame's top as from its left
  EXPECT_EQ(title->height(), title->sizeHint().height());
  // The fields are spread evenly below it, the first as far from it as from the next.
  const int gap = Form.InputFonc[2]->y() - Form.InputFonc[1]->geometry().bottom();
  // Both distances run from a bottom() to the next y(), so they compare directly; 2 pixels are
  // left for rounding when the height is shared out.
  EXPECT_LE(std::abs(Form.InputFonc[1]->y() - title->geometry().bottom() - gap), 2);
  EXPECT_GT(Form.InputFonc[4]->geometry().bottom(), frame->height() - 30);
  Form.hide();
}

}  // namespace
