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
        <source>Was Spiele sehen...</source>
        <translation>What games see...</translation>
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
    <message>
        <source>Gespeichert.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>Gespeichert im Profil „%1“.</source>
        <translation>Saved in the profile “%1”.</translation>
    </message>
</context>
<context>
    <name>GamesView</name>
    <message>
        <source>Was Spiele sehen</source>
        <translation>What games see</translation>
    </message>
    <message>
        <source>Schraffiert: die HID-Werte, die ein js-Leser als Mitte liest</source>
        <translation>Hatched: the HID values that a js reader reads as the centre</translation>
    </message>
    <message>
        <source>Hinweise</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kein Adapter</source>
        <translation>No adapter</translation>
    </message>
    <message>
        <source>%1 — %2 nicht lesbar: %3</source>
        <translation>%1 — %2 cannot be read: %3</translation>
    </message>
    <message>
        <source>SDL: ein Joystick</source>
        <translation>SDL: a joystick</translation>
    </message>
    <message>
        <source>SDL: ein Gamecontroller, nach SDLs eigener Zuordnung</source>
        <translation>SDL: a game controller, by SDL's own mapping</translation>
    </message>
    <message>
        <source>SDL: ein Gamecontroller, nach SDL_GAMECONTROLLERCONFIG</source>
        <translation>SDL: a game controller, by SDL_GAMECONTROLLERCONFIG</translation>
    </message>
</context>
<context>
    <name>GameLines</name>
    <message>
        <source>Totzone: Spiele, die /dev/input/js lesen, sehen um die Mitte jedes Knüppels keine Bewegung (SDL mit SDL_LINUX_JOYSTICK_DEADZONES=1 ebenso)</source>
        <translation>Dead band: games that read /dev/input/js see no movement around the centre of every stick (so does SDL with SDL_LINUX_JOYSTICK_DEADZONES=1)</translation>
    </message>
    <message>
        <source>Glättung: der Kernel hält kleine Bewegungen zurück, für jedes Spiel</source>
        <translation>Smoothing: the kernel holds back small movements, for every game</translation>
    </message>
    <message>
        <source>SDL hält den Adapter für einen Gamecontroller: Z wird zum linken Trigger, seine untere Hälfte bewirkt nichts. Abhilfe: das Spiel mit „tarvik-rc run -- SPIEL“ starten</source>
        <translation>SDL takes the adapter for a game controller: Z becomes the left trigger, and its lower half does nothing. Fix: start the game with “tarvik-rc run -- GAME”</translation>
    </message>
    <message>
        <source>Proton reicht den Adapter über SDL weiter. Abhilfe: PROTON_ENABLE_HIDRAW=0x07C0/0x1110 in die Startoptionen des Spiels</source>
        <translation>Proton hands the adapter on through SDL. Fix: PROTON_ENABLE_HIDRAW=0x07C0/0x1110 in the game's launch options</translation>
    </message>
    <message>
        <source>Der Adapter hat kein Eingabegerät (/dev/input/event*): Spiele sehen ihn nicht. Abhilfe: den Adapter neu einstecken</source>
        <translation>The adapter has no input device (/dev/input/event*): games do not see it. Fix: re-plug the adapter</translation>
    </message>
    <message>
        <source>Der js-Knoten hat für %1 keine Korrektur: ein js-Leser bekommt die rohen HID-Werte statt −32767..32767</source>
        <translation>The js node has no correction for %1: a js reader gets the raw HID values instead of −32767..32767</translation>
    </message>
    <message>
        <source>Korrektur setzen</source>
        <translation>Set a correction</translation>
    </message>
    <message>
        <source>Totzone entfernen</source>
        <translation>Remove dead band</translation>
    </message>
    <message>
        <source>Glättung abschalten</source>
        <translation>Turn smoothing off</translation>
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
        <source>Totzone und Glättung bleiben auf %1: keine Schreibberechtigung. Die Regel 70-uaccess.rules von systemd gibt dem Benutzer am Sitz die event- und js-Knoten eines Joysticks</source>
        <translation>The dead band and smoothing stay on %1: no write access. systemd's rule 70-uaccess.rules gives the seat's user the event and js nodes of a joystick</translation>
    </message>
    <message>
        <source>Die Totzone bleibt auf %1: ohne lesbaren event-Knoten sind die Bereiche der Achsen nicht bekannt</source>
        <translation>The dead band stays on %1: without a readable event node the axes' ranges are not known</translation>
    </message>
    <message>
        <source>Totzone und Glättung bleiben auf %1: %2</source>
        <translation>The dead band and smoothing stay on %1: %2</translation>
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
        <source>Der Adapter wurde während der Einrichtung abgezogen; nichts gespeichert.</source>
        <translation>The adapter was unplugged during the setup; nothing saved.</translation>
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
    <message>
        <source>keine Option gesetzt</source>
        <translation>no option set</translation>
    </message>
    <message>
        <source>Kanal %1 ist nicht in Ruhe</source>
        <translation>Channel %1 is not at rest</translation>
    </message>
    <message>
        <source>Kanäle %1 sind nicht in Ruhe</source>
        <translation>Channels %1 are not at rest</translation>
    </message>
    <message>
        <source>Buttons vorübergehend ab Kanal %1, damit Schalter auf den Kanälen %2 bis %3 zu sehen sind</source>
        <translation>Buttons from channel %1 for now, so that switches on channels %2 to %3 show</translation>
    </message>
    <message>
        <source>Gesendet: %1</source>
        <translation>Sent: %1</translation>
    </message>
    <message>
        <source>Prüfung bestanden: Rollen, Nicken, Gas und Gieren kommen an, wie ein Spiel sie erwartet.</source>
        <translation>Check passed: roll, pitch, throttle and yaw arrive as a game expects them.</translation>
    </message>
    <message>
        <source>Eingestellt: %1</source>
        <translation>Set: %1</translation>
    </message>
    <message>
        <source>Eingerichtet</source>
        <translation>Set up</translation>
    </message>
    <message>
        <source>Nicht eingerichtet</source>
        <translation>Not set up</translation>
    </message>
    <message>
        <source>Die vorher gespeicherte Konfiguration ist zurückgesendet.</source>
        <translation>Sent back the configuration saved before.</translation>
    </message>
    <message>
        <source>Die Knüppel kamen nicht in der Mitte zur Ruhe: loslassen (%1). %2</source>
        <translation>The sticks did not settle at the centre: let go of them (%1). %2</translation>
    </message>
    <message>
        <source>Die vorher gespeicherte Konfiguration konnte auch nicht zurückgesendet werden.</source>
        <translation>The configuration saved before could not be sent back either.</translation>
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
    <message>
        <source>%1 (wird mit der ersten Änderung gespeichert)</source>
        <translation>%1 (saved with the first change)</translation>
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
    <message>
        <source>%1: Ordner nicht vorhanden</source>
        <translation>%1: no such folder</translation>
    </message>
    <message>
        <source>%1: Datei gibt es schon</source>
        <translation>%1: the file exists already</translation>
    </message>
</context>
<context>
    <name>ProfileNameDialog</name>
    <message>
        <source>Der Name darf nicht leer sein.</source>
        <translation>A name cannot be empty.</translation>
    </message>
    <message>
        <source>Der Name darf nicht mit einem Leerzeichen beginnen oder enden.</source>
        <translation>A name cannot start or end with a blank.</translation>
    </message>
    <message>
        <source>Der Name darf nur druckbare Zeichen enthalten.</source>
        <translation>A name holds printable characters only.</translation>
    </message>
    <message>
        <source>Höchstens %1 Zeichen, nicht %2.</source>
        <translation>At most %1 characters, not %2.</translation>
    </message>
</context>
</TS>
