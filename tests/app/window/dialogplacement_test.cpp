// Every dialog of the window's commands opens centred over the main window,
// wherever it stands, and stays on its screen.
#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "formfixture.h"

namespace {

class DialogPlacementTest : public FormTest {
 protected:
  // The centre of the modal dialog that `command` opens, closed at once.
  QRect FrameOfDialog(void (TFormKwo::*command)()) {
    QRect frame;
    LookAtDialogOf(command, [&](QDialog* dialog) {
      ASSERT_NE(dialog, nullptr);
      frame = dialog->frameGeometry();
    });
    return frame;
  }
};

TEST_F(DialogPlacementTest, DefinirConfigurerAndAproposOpenOverTheWindow) {
  const QRect screen = form.screen()->availableGeometry();
  // Near the top left and near the bottom right of the screen, whole on it.
  const QPoint places[] = {screen.topLeft() + QPoint(20, 30),
                           screen.bottomRight() - QPoint(form.frameGeometry().width() + 10, form.frameGeometry().height() + 20)};
  const struct {
    const char* name;
    void (TFormKwo::*command)();
  } commands[] = {{"Définir", &TFormKwo::TracerClick},
                  {"Configurer", &TFormKwo::ConfigurerClick},
                  {"A propos", &TFormKwo::AproposClick}};
  for (QPoint at : places) {
    form.move(at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.pos() == at; }));
    for (const auto& c : commands) {
      SCOPED_TRACE(testing::Message() << c.name << " with the window at " << at.x() << "," << at.y());
      const QPoint centre = FrameOfDialog(c.command).center();
      const QPoint expected = form.frameGeometry().center();
      EXPECT_LE(std::abs(centre.x() - expected.x()), 1) << centre.x();
      EXPECT_LE(std::abs(centre.y() - expected.y()), 1) << centre.y();
    }
  }
}

// A window at the screen's edge: the dialog is moved inside the screen.
TEST_F(DialogPlacementTest, StaysOnTheScreen) {
  const QRect screen = form.screen()->availableGeometry();
  form.move(screen.topLeft() - QPoint(200, 150));
  const QRect frame = FrameOfDialog(&TFormKwo::ConfigurerClick);
  EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
}

}  // namespace
