<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppDateFormatter</name>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation>vor 1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>vor %1 Minuten</translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation>vor 1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>vor %1 Stunden</translation>
    </message>
    <message>
        <source>1 day ago</source>
        <translation>vor 1 Tag</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>vor %1 Tagen</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
</context>
<context>
    <name>ChromeBar</name>
    <message>
        <source>Close (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Something unexpected happened — please try again</source>
        <translation>Etwas Unerwartetes ist passiert — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ModalScaffold</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Model3dStage</name>
    <message>
        <source>Drag to rotate • scroll to zoom</source>
        <translation>Ziehen zum Drehen • Scrollen zum Zoomen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>Model3dViewer</name>
    <message>
        <source>Loading 3D preview…</source>
        <translation>3D-Vorschau wird geladen…</translation>
    </message>
    <message>
        <source>3D model — download to view</source>
        <translation>3D-Modell — zum Ansehen herunterladen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>NotFoundPage</name>
    <message>
        <source>This page could not be opened</source>
        <translation>Diese Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Page not found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>%1 arrives in a later version</source>
        <translation>%1 folgt in einer späteren Version</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>%1 attachment</source>
        <translation>%1 Anhang</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 Anhänge</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>An update is ready — restart to apply it</source>
        <translation>Ein Update ist bereit — starte neu, um es anzuwenden</translation>
    </message>
</context>
<context>
    <name>WireframeToggleButton</name>
    <message>
        <source>Solid</source>
        <translation>Solide</translation>
    </message>
    <message>
        <source>Wireframe</source>
        <translation>Drahtgitter</translation>
    </message>
</context>
</TS>
