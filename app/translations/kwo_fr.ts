<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of Qt's standard dialogs that Qt's own French catalogue leaves in
     English; loaded after it. -->
<TS version="2.1" language="fr_FR">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>QUnicodeControlCharacterMenu</name>
    <message>
        <source>LRM Left-to-right mark</source>
        <translation>LRM Marque gauche-à-droite</translation>
    </message>
    <message>
        <source>RLM Right-to-left mark</source>
        <translation>RLM Marque droite-à-gauche</translation>
    </message>
    <message>
        <source>ZWJ Zero width joiner</source>
        <translation>ZWJ Liant sans chasse</translation>
    </message>
    <message>
        <source>ZWNJ Zero width non-joiner</source>
        <translation>ZWNJ Antiliant sans chasse</translation>
    </message>
    <message>
        <source>ZWSP Zero width space</source>
        <translation>ZWSP Espace sans chasse</translation>
    </message>
    <message>
        <source>LRE Start of left-to-right embedding</source>
        <translation>LRE Début d&apos;enchâssement gauche-à-droite</translation>
    </message>
    <message>
        <source>RLE Start of right-to-left embedding</source>
        <translation>RLE Début d&apos;enchâssement droite-à-gauche</translation>
    </message>
    <message>
        <source>LRO Start of left-to-right override</source>
        <translation>LRO Début de forçage gauche-à-droite</translation>
    </message>
    <message>
        <source>RLO Start of right-to-left override</source>
        <translation>RLO Début de forçage droite-à-gauche</translation>
    </message>
    <message>
        <source>PDF Pop directional formatting</source>
        <translation>PDF Fin de formatage directionnel</translation>
    </message>
    <message>
        <source>LRI Left-to-right isolate</source>
        <translation>LRI Isolat gauche-à-droite</translation>
    </message>
    <message>
        <source>RLI Right-to-left isolate</source>
        <translation>RLI Isolat droite-à-gauche</translation>
    </message>
    <message>
        <source>FSI First strong isolate</source>
        <translation>FSI Isolat de première forte</translation>
    </message>
    <message>
        <source>PDI Pop directional isolate</source>
        <translation>PDI Fin d&apos;isolat directionnel</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Conflits d&apos;options avancées</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Des options avancées sont en conflit. Voulez-vous les corriger ?</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Conflits de mise en page</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Des options de mise en page sont en conflit. Voulez-vous les corriger ?</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Pages mal définies</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Conflits de recto verso</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Les réglages du recto verso sont en conflit. Voulez-vous les corriger ?</translation>
    </message>
</context>
</TS>
