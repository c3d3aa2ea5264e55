// The program speaks French, in its own texts and in Qt's.
#ifndef KWO_APP_WINDOW_TRANSLATION_H_
#define KWO_APP_WINDOW_TRANSLATION_H_

class QCoreApplication;

// French dates, sizes and file types (the default locale), Qt's texts from
// its French catalogue, and over it the program's own catalogue
// (:/translations/kwo_fr.qm) for what Qt's leaves in English. The
// translators belong to app.
void InstallFrench(QCoreApplication& app);

#endif  // KWO_APP_WINDOW_TRANSLATION_H_
