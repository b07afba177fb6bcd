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
    <message>
        <source>Einrichten...</source>
        <translation>Set up...</translation>
    </message>
    <message>
        <source>Profil „%1“ gelöscht</source>
        <translation>Profile “%1” deleted</translation>
    </message>
    <message>
        <source>Ein Spiel läuft mit dem Profil „%1“; ein anderes lässt sich nach dem Spiel wählen</source>
        <translation>A game runs with the profile “%1”; another one can be chosen after the game</translation>
    </message>
    <message>
        <source>Das Spiel mit dem Profil „%1“ ist zu Ende</source>
        <translation>The game with the profile “%1” has ended</translation>
    </message>
    <message>
        <source>Ein Spiel läuft mit dem Profil „%1“: der Adapter hat es, und Änderungen gehen in dieses Profil</source>
        <translation>A game runs with the profile “%1”: the adapter holds it, and changes go into this profile</translation>
    </message>
    <message>
        <source>Geändert im Profil „%1“, mit dem das Spiel läuft</source>
        <translation>Changed in the profile “%1” the game runs with</translation>
    </message>
    <message>
        <source>Profil „%1“ nach %2 exportiert</source>
        <translation>Profile “%1” exported to %2</translation>
    </message>
    <message>
        <source>%1 als Profil „%2“ importiert</source>
        <translation>%1 imported as profile “%2”</translation>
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
    <message>
        <source>Nicht mit der Sitzung gestartet: %1 ist nicht installiert (nicht im Suchpfad)</source>
        <translation>Not started with the session: %1 is not installed (not on the search path)</translation>
    </message>
</context>
<context>
    <name>SetupDialog</name>
    <message>
        <source>Einrichten</source>
        <translation>Set up</translation>
    </message>
    <message>
        <source>Knüppelbelegung:</source>
        <translation>Stick mode:</translation>
    </message>
    <message>
        <source>Mode 1 (Gas rechts)</source>
        <translation>Mode 1 (throttle right)</translation>
    </message>
    <message>
        <source>Mode 2 (Gas links)</source>
        <translation>Mode 2 (throttle left)</translation>
    </message>
    <message>
        <source>Kanäle</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Rollen</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>Nicken</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>Gas</source>
        <translation>Throttle</translation>
    </message>
    <message>
        <source>Gieren</source>
        <translation>Yaw</translation>
    </message>
    <message>
        <source>Rollen nach rechts</source>
        <translation>Roll right</translation>
    </message>
    <message>
        <source>Nicken nach vorn (Nase runter)</source>
        <translation>Pitch forward (nose down)</translation>
    </message>
    <message>
        <source>Gas nach oben</source>
        <translation>Throttle up</translation>
    </message>
    <message>
        <source>Gieren nach rechts</source>
        <translation>Yaw right</translation>
    </message>
    <message>
        <source>Knüppel in die Mitte, Gas ganz nach unten</source>
        <translation>Centre the sticks, throttle down</translation>
    </message>
    <message>
        <source>Prüfung: %1</source>
        <translation>Check: %1</translation>
    </message>
    <message>
        <source>Gesendet %1</source>
        <translation>Sent %1</translation>
    </message>
    <message>
        <source>Die Prüfung zeigt, dass der Adapter die Optionen anders liest; neu berechnet</source>
        <translation>The check shows that the adapter reads the options otherwise; solved again</translation>
    </message>
    <message>
        <source>%1: Kanal %2, %3</source>
        <translation>%1: channel %2, %3</translation>
    </message>
    <message>
        <source>steigend</source>
        <translation>rising</translation>
    </message>
    <message>
        <source>fallend</source>
        <translation>falling</translation>
    </message>
    <message>
        <source>Mehr als eine Achse bewegt: noch einmal</source>
        <translation>More than one axis moved: try again</translation>
    </message>
    <message>
        <source>Dieser Knüppel wurde schon gefunden: noch einmal</source>
        <translation>That stick was found already: try again</translation>
    </message>
    <message>
        <source>Gesendet und geprüft: %1</source>
        <translation>Sent and checked: %1</translation>
    </message>
    <message>
        <source>Die vorher gespeicherte Konfiguration ist zurückgesendet: %1</source>
        <translation>Sent back the configuration saved before: %1</translation>
    </message>
    <message>
        <source>Abgebrochen. %1</source>
        <translation>Cancelled. %1</translation>
    </message>
    <message>
        <source>Keine Bewegung innerhalb von 30 s. %1</source>
        <translation>No movement within 30 s. %1</translation>
    </message>
    <message>
        <source>Der Sender sendet seine ersten vier Kanäle in der Reihenfolge %1, die der Adapter nicht auf AETR bringen kann: die Kanalreihenfolge (Channel map) im Systemmenü des Senders auf AETR stellen und erneut einrichten.</source>
        <translation>The radio sends its first four channels in the order %1, which the adapter cannot bring to AETR: set the channel order (channel map) to AETR in the radio's system menu and set up again.</translation>
    </message>
    <message>
        <source>Die Prüfung passt zu keiner Art, wie der Adapter seine Optionen lesen kann. %1</source>
        <translation>The check fits no way the adapter may read its options. %1</translation>
    </message>
    <message>
        <source>Die vorher gespeicherte Konfiguration %1 konnte auch nicht zurückgesendet werden.</source>
        <translation>The configuration saved before, %1, could not be sent back either.</translation>
    </message>
    <message>
        <source>Der Adapter wurde während der Einrichtung abgezogen; nichts gespeichert.</source>
        <translation>The adapter was unplugged during the setup; nothing saved.</translation>
    </message>
    <message>
        <source>Gesendet %1, damit Schalter auf den Kanälen %2 bis %3 zu sehen sind</source>
        <translation>Sent %1, so that switches on channels %2 to %3 show</translation>
    </message>
    <message>
        <source>Die Schalter umlegen, die Buttons sein sollen</source>
        <translation>Flip the switches you want as buttons</translation>
    </message>
    <message>
        <source>Überspringen</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Kanal verwenden</source>
        <translation>Use channel</translation>
    </message>
    <message>
        <source>Gerade kein Schalter umgelegt</source>
        <translation>No switch flipped just now</translation>
    </message>
    <message>
        <source>Schalter auf Kanal %1</source>
        <translation>Switch on channel %1</translation>
    </message>
    <message>
        <source>Schalter auf den Kanälen %1</source>
        <translation>Switches on channels %1</translation>
    </message>
    <message>
        <source>Kanal %1 verwenden</source>
        <translation>Use channel %1</translation>
    </message>
    <message>
        <source>, Buttons ab Kanal %1</source>
        <translation>, buttons from channel %1</translation>
    </message>
    <message>
        <source>Kein Schalter innerhalb von 30 s übernommen; die Buttons bleiben ab Kanal %1.</source>
        <translation>No switch taken within 30 s; buttons stay from channel %1.</translation>
    </message>
</context>
<context>
    <name>AdapterLines</name>
    <message>
        <source>Kein Adapter angeschlossen: %1 abgelehnt, Berichtsbeschreibung nicht lesbar</source>
        <translation>No adapter plugged in: %1 refused, report descriptor unreadable</translation>
    </message>
    <message>
        <source>Kein Adapter angeschlossen: %1 abgelehnt, Berichtsbeschreibung ungültig</source>
        <translation>No adapter plugged in: %1 refused, report descriptor invalid</translation>
    </message>
    <message>
        <source>Kein Adapter angeschlossen: %1 abgelehnt, Ausgabebericht von %2 Bytes statt %3</source>
        <translation>No adapter plugged in: %1 refused, output report of %2 bytes, not %3</translation>
    </message>
    <message>
        <source>Kein Adapter angeschlossen: %1 abgelehnt, Ausgabebericht mit Nummer %2, der des Adapters hat keine</source>
        <translation>No adapter plugged in: %1 refused, output report numbered %2, the adapter&apos;s has no number</translation>
    </message>
    <message>
        <source>%1; verworfene Lesevorgänge: %2, kein Eingabebericht dieses Adapters</source>
        <translation>%1; reads dropped: %2, not an input report of this adapter</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Kein Ordner</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Ist ein Ordner</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Ordner nicht leer</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Kein Platz mehr auf dem Gerät</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Speicherkontingent erschöpft</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Dateisystem nur lesbar</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Zu viele Ebenen symbolischer Verknüpfungen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Gerät nicht vorhanden</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Gerät oder Adresse nicht vorhanden</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Gerät belegt</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Verbindung unterbrochen</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>Protokollfehler</source>
        <translation>Protocol error</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Ungültiges Argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Vorübergehend nicht verfügbar</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>system error %1</translation>
    </message>
</context>
<context>
    <name>ConfigError</name>
    <message>
        <source>Keine Konfigurationsdatei: weder XDG_CONFIG_HOME noch der Benutzerordner ist bekannt</source>
        <translation>No configuration file: neither XDG_CONFIG_HOME nor the home folder is known</translation>
    </message>
    <message>
        <source>%1: nicht lesbar: %2</source>
        <translation>%1: cannot read it: %2</translation>
    </message>
    <message>
        <source>%1: keine gewöhnliche Datei</source>
        <translation>%1: not a regular file</translation>
    </message>
    <message>
        <source>%1: keine gültige tarvik-rc-Konfiguration; die nächste Änderung ersetzt sie</source>
        <translation>%1: not a tarvik-rc configuration; the next change replaces it</translation>
    </message>
    <message>
        <source>Speichern in %1 nicht möglich: Ordner %2 nicht anlegbar: %3</source>
        <translation>Cannot save %1: cannot create %2: %3</translation>
    </message>
    <message>
        <source>Speichern in %1 nicht möglich: keine Datei in %2 anlegbar: %3</source>
        <translation>Cannot save %1: cannot create a file in %2: %3</translation>
    </message>
    <message>
        <source>Speichern in %1 nicht möglich: Schreiben fehlgeschlagen: %2</source>
        <translation>Cannot save %1: writing failed: %2</translation>
    </message>
    <message>
        <source>Speichern in %1 nicht möglich: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>Speichern in %1 nicht möglich: dort liegt ein Ordner mit Dateien; ihn verschieben, dann speichert die nächste Änderung</source>
        <translation>Cannot save %1: a folder with files in it is in its place; move it away, and the next change is saved</translation>
    </message>
</context>
<context>
    <name>ProfileBar</name>
    <message>
        <source>Profil</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Umbenennen...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Name des neuen Profils:</source>
        <translation>Name of the new profile:</translation>
    </message>
    <message>
        <source>Neuer Name für „%1“:</source>
        <translation>New name for “%1”:</translation>
    </message>
    <message>
        <source>Profil exportieren</source>
        <translation>Export profile</translation>
    </message>
    <message>
        <source>Profil importieren</source>
        <translation>Import profile</translation>
    </message>
</context>
<context>
    <name>ProfileError</name>
    <message>
        <source>%1: kein gültiges Profil, übersprungen</source>
        <translation>%1: not a valid profile, skipped</translation>
    </message>
    <message>
        <source>„%1“ kann kein Profil heißen: %2</source>
        <translation>“%1” cannot name a profile: %2</translation>
    </message>
    <message>
        <source>Kein Profil „%1“</source>
        <translation>No profile “%1”</translation>
    </message>
    <message>
        <source>Ein Profil „%1“ gibt es schon</source>
        <translation>A profile “%1” exists already</translation>
    </message>
    <message>
        <source>Das Profil „%1“ ist in Gebrauch und bleibt; erst ein anderes wählen</source>
        <translation>The profile “%1” is in use and stays; choose another one first</translation>
    </message>
    <message>
        <source>%1: Datei nicht vorhanden</source>
        <translation>%1: no such file</translation>
    </message>
    <message>
        <source>%1: keine gültige tarvik-rc-Konfiguration: %2</source>
        <translation>%1: not a valid tarvik-rc configuration: %2</translation>
    </message>
    <message>
        <source>%1: nicht löschbar: %2</source>
        <translation>%1: cannot be deleted: %2</translation>
    </message>
</context>
</TS>
