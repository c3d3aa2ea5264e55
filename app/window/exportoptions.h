// The choices that "Exporter l'image..." offers under its file name, as the
// command line's --size and --scale: the size of the picture (the window's,
// or width x height) and, for a PNG picture, its scale.
#ifndef KWO_APP_WINDOW_EXPORTOPTIONS_H_
#define KWO_APP_WINDOW_EXPORTOPTIONS_H_

#include <QSize>
#include <QWidget>

#include "picture/picturefile.h"

class QFileDialog;
class QRadioButton;
class QSpinBox;
class TCurveDocument;

class TExportOptions : public QWidget {  // objectName "ExportOptions"
  Q_OBJECT

 public:
  // Below the fields of `dialog`, for a window whose picture is `window`
  // pixels: its size chosen, width and height preset to it, scale 1.
  TExportOptions(QFileDialog& dialog, QSize window);

  QRadioButton *TailleFenetre, *AutreTaille;
  QSpinBox *Largeur, *Hauteur;  // 1 to 32766, with AutreTaille only
  QSpinBox* Echelle;            // 1 to 4, for a PNG picture only

  QSize Size() const;
  int Scale() const;
  // The scale serves PNG pictures alone.
  void SetKind(TPictureKind kind);

 private:
  QSize Window;
};

// SavePicture of doc at `size` pixels, its graph given back its own size and
// bounds afterwards.
bool SavePictureAtSize(TCurveDocument& doc, QSize size, const QString& fileName, TPictureKind kind, int scale,
                       QString& error);

#endif  // KWO_APP_WINDOW_EXPORTOPTIONS_H_
