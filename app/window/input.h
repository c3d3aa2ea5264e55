// TInputForm: the function-entry dialog, where the four formulas Y1..Y4 are
// typed. Created once at program start and reused; the main window fills the
// fields before each showing and reads them back after OK.
#ifndef KWO_APP_WINDOW_INPUT_H_
#define KWO_APP_WINDOW_INPUT_H_

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TInputForm : public QDialog {  // objectName "InputForm"
  Q_OBJECT

 public:
  // Caption "Fonctions à tracer", client area 317 x 246, centred over its
  // owner's window (without one, the screen) at each showing, with
  // InputFonc1 focused.
  explicit TInputForm(QWidget* parent = nullptr);

  // Fields [1..4] (InputFonc[0] is null): at most 255 characters, and only
  // characters that Windows-1252 has can be typed or pasted, since formula
  // texts are kept in that character set.
  QLineEdit* InputFonc[5] = {};
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFrame* Bevel1;
  QLabel* Label1;
};

#endif  // KWO_APP_WINDOW_INPUT_H_
