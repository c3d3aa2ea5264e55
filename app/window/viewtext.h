// The view in words, for those who cannot see the graph: the curves drawn
// and the rectangle of the plane shown, as the graph's accessible
// description and as the text of "Coordonnées de la vue".
#ifndef KWO_APP_WINDOW_VIEWTEXT_H_
#define KWO_APP_WINDOW_VIEWTEXT_H_

#include <QString>

class TCurveDocument;

// "Courbes : Y1 = SIN(X) ; Y2 = X/2. Vue : x de -8 à 8, y de -8 à 8 ;
// graduations 1 en x, 1 en y." ("Aucune courbe." without one; an automatic
// step not chosen yet reads "automatique").
QString ViewText(const TCurveDocument& doc);

#endif  // KWO_APP_WINDOW_VIEWTEXT_H_
