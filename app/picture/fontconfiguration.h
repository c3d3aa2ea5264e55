// Fontconfig's configuration, made for a process that has used no font yet.
#ifndef KWO_APP_PICTURE_FONTCONFIGURATION_H_
#define KWO_APP_PICTURE_FONTCONFIGURATION_H_

// Makes fontconfig's configuration as FcInit does (the system's files and
// the user's, the fonts of its folders from their caches), less FcInit's
// second reading of every configuration file the system offers, for their
// descriptions, which no font match uses: it would read and parse as many
// files again. Qt's fonts then find it made. When a file does not parse or
// no cache folder is named, nothing is made and FcInit does it as usual.
// Only before anything in the process has used fonts: the configuration it
// replaces would go with fonts still in use.
void LoadFontConfiguration();

#endif  // KWO_APP_PICTURE_FONTCONFIGURATION_H_
