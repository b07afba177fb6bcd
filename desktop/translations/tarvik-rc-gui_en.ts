<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>MainWindow</name>
    <message>
        <source>X invertieren</source>
        <translation>Invert X</translation>
    </message>
    <message>
        <source>Y invertieren</source>
        <translation>Invert Y</translation>
    </message>
    <message>
        <source>Z invertieren</source>
        <translation>Invert Z</translation>
    </message>
    <message>
        <source>rX invertieren</source>
        <translation>Invert rX</translation>
    </message>
    <message>
        <source>rY invertieren</source>
        <translation>Invert rY</translation>
    </message>
    <message>
        <source>Kanal 1 und 2 tauschen</source>
        <translation>Swap channels 1 and 2</translation>
    </message>
    <message>
        <source>Kanal 3 und 4 tauschen</source>
        <translation>Swap channels 3 and 4</translation>
    </message>
    <message>
        <source>Kanal  1,2 und Kanal 3,4 tauschen</source>
        <translation>Swap channels 1,2 with channels 3,4</translation>
    </message>
    <message>
        <source>ab Kanal</source>
        <translation>From channel</translation>
    </message>
    <message>
        <source>zu Buttons</source>
        <translation>on as buttons</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>Kanäle</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Mit der Sitzung starten</source>
        <translation>Start with the session</translation>
    </message>
    <message>
        <source>Gespeicherte Konfiguration beim Einstecken senden</source>
        <translation>Send the saved configuration when plugged in</translation>
    </message>
    <message>
        <source>Kein Adapter angeschlossen</source>
        <translation>No adapter plugged in</translation>
    </message>
</context>
<context>
    <name>AdapterSession</name>
    <message>
        <source>Keine Berechtigung für %1: Regel installieren mit  %2  und den Adapter neu einstecken</source>
        <translation>No permission for %1: install the rule with  %2  and re-plug the adapter</translation>
    </message>
    <message>
        <source>%1 hat nur %2 von 3 Bytes angenommen</source>
        <translation>%1 took only %2 of 3 bytes</translation>
    </message>
    <message>
        <source>Senden an %1 fehlgeschlagen: %2</source>
        <translation>Sending to %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Konfiguration...</source>
        <translation>Configure...</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
