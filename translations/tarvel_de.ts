<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DocumentCommand</name>
    <message>
        <source>«%1»</source>
        <translation>„%1“</translation>
    </message>
</context>
<context>
    <name>tarvel::AboutWindow</name>
    <message>
        <source>About  Tarvel</source>
        <translation>Über  Tarvel</translation>
    </message>
    <message>
        <source>Tarvel 2.0 - PHP form generator</source>
        <translation>Tarvel 2.0 – PHP-Formulargenerator</translation>
    </message>
    <message>
        <source>This program is</source>
        <translation>Dies ist</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>Freeware</translation>
    </message>
    <message>
        <source>if you are satisfied and want to encourage the development of new versions. </source>
        <translation>wenn Sie zufrieden sind und die Entwicklung neuer Versionen fördern wollen: </translation>
    </message>
</context>
<context>
    <name>tarvel::AddElementCommand</name>
    <message>
        <source>Add %1</source>
        <translation>%1 hinzufügen</translation>
    </message>
</context>
<context>
    <name>tarvel::DialogService</name>
    <message>
        <source>Tarvel form (*.json)</source>
        <translation>Tarvel-Formular (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>PHP Script file (*.php)</source>
        <translation>PHP-Skript (*.php)</translation>
    </message>
    <message>
        <source>The form %1 has changes that are not saved.</source>
        <translation>Das Formular %1 hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Do you want to save them?</source>
        <translation>Möchten Sie sie speichern?</translation>
    </message>
    <message>
        <source>SQLite database (*.sqlite *.sqlite3 *.db)</source>
        <translation>SQLite-Datenbank (*.sqlite *.sqlite3 *.db)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>tarvel::FormNameCommand</name>
    <message>
        <source>Form name</source>
        <translation>Formularname</translation>
    </message>
</context>
<context>
    <name>tarvel::InboxPasswordDialog</name>
    <message>
        <source>Inbox password  Tarvel</source>
        <translation>Posteingangskennwort  Tarvel</translation>
    </message>
    <message>
        <source>The password of the inbox page beside the page, which lists the kept submissions. Only its hash is kept.</source>
        <translation>Das Kennwort der Posteingangsseite neben der Seite, die die gespeicherten Einsendungen auflistet. Nur sein Hash wird gespeichert.</translation>
    </message>
    <message>
        <source>&amp;New password</source>
        <translation>&amp;Neues Kennwort</translation>
    </message>
    <message>
        <source>New inbox password</source>
        <translation>Neues Posteingangskennwort</translation>
    </message>
    <message>
        <source>&amp;Again</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>The inbox password again</source>
        <translation>Posteingangskennwort wiederholen</translation>
    </message>
    <message>
        <source>&amp;Remove the inbox</source>
        <translation>Posteingang &amp;entfernen</translation>
    </message>
    <message>
        <source>The inbox has a password. A new one replaces it.</source>
        <translation>Der Posteingang hat ein Kennwort. Ein neues ersetzt es.</translation>
    </message>
    <message>
        <source>No inbox yet: a password adds one beside the page.</source>
        <translation>Noch kein Posteingang: Ein Kennwort legt ihn neben der Seite an.</translation>
    </message>
    <message>
        <source>The page is written without an inbox page; the kept submissions stay.</source>
        <translation>Die Seite wird ohne Posteingangsseite geschrieben; die gespeicherten Einsendungen bleiben.</translation>
    </message>
    <message>
        <source>Type the new password in both boxes.</source>
        <translation>Geben Sie das neue Kennwort in beide Felder ein.</translation>
    </message>
    <message>
        <source>The two entries differ: type the password again.</source>
        <translation>Die Eingaben unterscheiden sich: Geben Sie das Kennwort erneut ein.</translation>
    </message>
</context>
<context>
    <name>tarvel::InputRules</name>
    <message>
        <source>Name of form imput box is not complete !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Die Beschriftung des Feldes fehlt!</translation>
    </message>
    <message>
        <source>Name of form imput box must not hold a line break !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Die Beschriftung des Feldes darf keinen Zeilenumbruch enthalten!</translation>
    </message>
    <message>
        <source>Name of form imput box must not hold a control character !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Die Beschriftung des Feldes darf kein Steuerzeichen enthalten!</translation>
    </message>
    <message>
        <source>Form tag name is not filled out !</source>
        <translation>Der Feldname (Tag) fehlt!</translation>
    </message>
    <message>
        <source>Form tag name must not hold a line break !</source>
        <translation>Der Feldname (Tag) darf keinen Zeilenumbruch enthalten!</translation>
    </message>
    <message>
        <source>Form tag name must not hold a control character !</source>
        <translation>Der Feldname (Tag) darf kein Steuerzeichen enthalten!</translation>
    </message>
    <message>
        <source>Form element is not filled out !</source>
        <translation>Kein Formularelement gewählt!</translation>
    </message>
    <message>
        <source>Data type variety is not filled out !</source>
        <translation>Kein Datentyp gewählt!</translation>
    </message>
    <message>
        <source>Default value must not hold a line break !</source>
        <translation>Der Vorgabewert darf keinen Zeilenumbruch enthalten!</translation>
    </message>
    <message>
        <source>Default value must not hold a control character !</source>
        <translation>Der Vorgabewert darf kein Steuerzeichen enthalten!</translation>
    </message>
    <message>
        <source>Form name must not hold a line break !</source>
        <translation>Der Formularname darf keinen Zeilenumbruch enthalten!</translation>
    </message>
    <message>
        <source>Form name must not hold a control character !</source>
        <translation>Der Formularname darf kein Steuerzeichen enthalten!</translation>
    </message>
    <message>
        <source>Form name or form elements are not filled out !</source>
        <translation>Formularname oder Formularelemente fehlen!</translation>
    </message>
    <message>
        <source>%1 must be a date written YYYY-MM-DD</source>
        <translation>%1 muss ein Datum der Form JJJJ-MM-TT sein</translation>
    </message>
    <message>
        <source>%1 must be a number</source>
        <translation>%1 muss eine Zahl sein</translation>
    </message>
    <message>
        <source>%1 must be a whole number for the Integer data type</source>
        <translation>%1 muss für den Datentyp Ganzzahl eine ganze Zahl sein</translation>
    </message>
    <message>
        <source>a %1 element needs at least one entry in &quot;options&quot;</source>
        <translation>ein %1-Element braucht mindestens einen Eintrag in „options“</translation>
    </message>
    <message>
        <source>&quot;options&quot; must not hold an empty text</source>
        <translation>„options“ darf keinen leeren Text enthalten</translation>
    </message>
    <message>
        <source>&quot;options&quot; holds «%1» twice</source>
        <translation>„options“ enthält „%1“ zweimal</translation>
    </message>
    <message>
        <source>the default value «%1» is not one of the options</source>
        <translation>der Standardwert „%1“ ist keine der Optionen</translation>
    </message>
    <message>
        <source>&quot;options&quot; are only for a Select or Choices element</source>
        <translation>„options“ gibt es nur für ein Auswahl- oder Mehrfach-Element</translation>
    </message>
    <message>
        <source>&quot;min&quot; and &quot;max&quot; are only for a Date element or a Text element of the Integer or Float data type</source>
        <translation>„min“ und „max“ gibt es nur für ein Datum-Element oder einen Text vom Datentyp Ganzzahl oder Gleitkommazahl</translation>
    </message>
    <message>
        <source>&quot;min&quot; must not be greater than &quot;max&quot;</source>
        <translation>„min“ darf nicht größer als „max“ sein</translation>
    </message>
    <message>
        <source>the default value of a Date element must be a date written YYYY-MM-DD</source>
        <translation>der Standardwert eines Datum-Elements muss ein Datum der Form JJJJ-MM-TT sein</translation>
    </message>
    <message>
        <source>a File element has no default value</source>
        <translation>ein Datei-Element hat keinen Standardwert</translation>
    </message>
    <message>
        <source>&quot;accept&quot; holds «%1», which is not one of %2</source>
        <translation>„accept“ enthält „%1“, das keiner der Typen %2 ist</translation>
    </message>
    <message>
        <source>&quot;accept&quot; holds «%1» twice</source>
        <translation>„accept“ enthält „%1“ zweimal</translation>
    </message>
    <message>
        <source>&quot;accept&quot; is only for a File element</source>
        <translation>„accept“ gibt es nur für ein Datei-Element</translation>
    </message>
    <message>
        <source>&quot;maxSize&quot; is only for a File element</source>
        <translation>„maxSize“ gibt es nur für ein Datei-Element</translation>
    </message>
    <message>
        <source>&quot;legend&quot; is only for a Radio element</source>
        <translation>„legend“ gibt es nur für ein Optionsfeld-Element</translation>
    </message>
</context>
<context>
    <name>tarvel::LimitsDialog</name>
    <message>
        <source>Limits  Tarvel</source>
        <translation>Grenzen  Tarvel</translation>
    </message>
    <message>
        <source>What the page takes for this element. Only the limits of its kind and data type can be set; an empty box sets none.</source>
        <translation>Was die Seite für dieses Element annimmt. Nur die Grenzen seiner Art und seines Datentyps lassen sich setzen; ein leeres Feld setzt keine.</translation>
    </message>
    <message>
        <source>Mi&amp;nimum</source>
        <translation>Mi&amp;nimum</translation>
    </message>
    <message>
        <source>Least value</source>
        <translation>Kleinster Wert</translation>
    </message>
    <message>
        <source>Ma&amp;ximum</source>
        <translation>Ma&amp;ximum</translation>
    </message>
    <message>
        <source>Greatest value</source>
        <translation>Größter Wert</translation>
    </message>
    <message>
        <source>Most &amp;characters</source>
        <translation>Höchstens &amp;Zeichen</translation>
    </message>
    <message>
        <source>Most characters</source>
        <translation>Höchstens Zeichen</translation>
    </message>
    <message>
        <source>File &amp;types</source>
        <translation>Datei&amp;typen</translation>
    </message>
    <message>
        <source>Accepted file types</source>
        <translation>Angenommene Dateitypen</translation>
    </message>
    <message>
        <source>Empty: any file; or .pdf .png</source>
        <translation>Leer: jede Datei; oder .pdf .png</translation>
    </message>
    <message>
        <source>Largest &amp;upload</source>
        <translation>Größter &amp;Upload</translation>
    </message>
    <message>
        <source>Largest upload in bytes</source>
        <translation>Größter Upload in Bytes</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> Bytes</translation>
    </message>
    <message>
        <source>&amp;Group caption</source>
        <translation>&amp;Gruppentitel</translation>
    </message>
    <message>
        <source>Caption of the radio group</source>
        <translation>Titel der Optionsgruppe</translation>
    </message>
    <message>
        <source>Empty: made from the tag name</source>
        <translation>Leer: aus dem Tag-Namen</translation>
    </message>
    <message>
        <source>Only for a Date, or a Text of the Integer or Float type</source>
        <translation>Nur für ein Datum oder einen Text vom Typ Ganzzahl oder Gleitkommazahl</translation>
    </message>
    <message>
        <source>Empty, or YYYY-MM-DD</source>
        <translation>Leer oder JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>Empty, or a number</source>
        <translation>Leer oder eine Zahl</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Standard (%1)</translation>
    </message>
    <message>
        <source>The file name extensions a visitor may upload, separated by blanks: %1</source>
        <translation>Die Dateiendungen, die ein Besucher hochladen darf, durch Leerzeichen getrennt: %1</translation>
    </message>
    <message>
        <source>Default (%1 MiB)</source>
        <translation>Standard (%1 MiB)</translation>
    </message>
</context>
<context>
    <name>tarvel::ListTexts</name>
    <message>
        <source>T - Text</source>
        <translation>T - Textfeld</translation>
    </message>
    <message>
        <source>P - Password</source>
        <translation>P - Kennwort</translation>
    </message>
    <message>
        <source>A - TextArea</source>
        <translation>A - Textbereich</translation>
    </message>
    <message>
        <source>C - Checkbox</source>
        <translation>C - Kontrollkästchen</translation>
    </message>
    <message>
        <source>R - Radio</source>
        <translation>R - Optionsfeld</translation>
    </message>
    <message>
        <source>S - String (Text)</source>
        <translation>S - Zeichenkette</translation>
    </message>
    <message>
        <source>I - Integer number</source>
        <translation>I - Ganzzahl</translation>
    </message>
    <message>
        <source>F - Float number</source>
        <translation>F - Dezimalzahl</translation>
    </message>
    <message>
        <source>W - WWW - Url location</source>
        <translation>W - WWW - URL</translation>
    </message>
    <message>
        <source>E - E-mail</source>
        <translation>E - E-Mail-Adresse</translation>
    </message>
    <message>
        <source>P - Phone number</source>
        <translation>P - Telefonnummer</translation>
    </message>
    <message>
        <source>B - Boolean</source>
        <translation>B - Wahrheitswert</translation>
    </message>
    <message>
        <source>A - IP adress</source>
        <extracomment>&quot;adress&quot;: the English list is misspelt on purpose (kept on purpose); translate it correctly.</extracomment>
        <translation>A - IP-Adresse</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mittig</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>HTML text</source>
        <translation>HTML-Text</translation>
    </message>
    <message>
        <source>JavaScript messages</source>
        <translation>JavaScript-Meldungen</translation>
    </message>
    <message>
        <source>Redirect to homepage</source>
        <translation>Zur Startseite leiten</translation>
    </message>
    <message>
        <source>Close page window</source>
        <translation>Seitenfenster schließen</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>S - Select</source>
        <translation>S - Auswahl</translation>
    </message>
    <message>
        <source>M - Choices</source>
        <translation>M - Mehrfach</translation>
    </message>
    <message>
        <source>D - Date</source>
        <translation>D - Datum</translation>
    </message>
    <message>
        <source>F - File</source>
        <translation>F - Datei</translation>
    </message>
</context>
<context>
    <name>tarvel::MailDialog</name>
    <message>
        <source>Mail  Tarvel</source>
        <translation>E-Mail  Tarvel</translation>
    </message>
    <message>
        <source>A mail for every accepted submission (modern page style).</source>
        <translation>Eine E-Mail für jede angenommene Einsendung (moderner Seitenstil).</translation>
    </message>
    <message>
        <source>&amp;Send to</source>
        <translation>&amp;An</translation>
    </message>
    <message>
        <source>Empty: no mail; or a@example.org, b@example.org</source>
        <translation>Leer: keine E-Mail; oder a@example.org, b@example.org</translation>
    </message>
    <message>
        <source>Mail recipients</source>
        <translation>E-Mail-Empfänger</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Von</translation>
    </message>
    <message>
        <source>The sender, such as forms@example.org</source>
        <translation>Der Absender, etwa forms@example.org</translation>
    </message>
    <message>
        <source>Mail sender</source>
        <translation>E-Mail-Absender</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>&amp;Betreff</translation>
    </message>
    <message>
        <source>Mail subject</source>
        <translation>E-Mail-Betreff</translation>
    </message>
    <message>
        <source>Send &amp;via</source>
        <translation>Senden ü&amp;ber</translation>
    </message>
    <message>
        <source>Empty: the server&apos;s sendmail; or smtp://host:587, smtps://host:465</source>
        <translation>Leer: sendmail des Servers; oder smtp://host:587, smtps://host:465</translation>
    </message>
    <message>
        <source>Mail route</source>
        <translation>E-Mail-Weg</translation>
    </message>
    <message>
        <source>%1: a new submission</source>
        <translation>%1: eine neue Einsendung</translation>
    </message>
    <message>
        <source>«form name»</source>
        <translation>«Formularname»</translation>
    </message>
    <message>
        <source>Who gets a mail for every accepted submission: one or more addresses separated by commas. Empty: the page sends no mail.</source>
        <translation>Wer für jede angenommene Einsendung eine E-Mail erhält: eine oder mehrere Adressen, durch Kommas getrennt. Leer: Die Seite sendet keine E-Mail.</translation>
    </message>
    <message>
        <source>The mail&apos;s sender: an address of your own domain, which the mail server accepts as a sender. A visitor&apos;s valid e-mail address becomes the Reply-To.</source>
        <translation>Der Absender der E-Mail: eine Adresse Ihrer eigenen Domain, die der Mailserver als Absender annimmt. Die gültige E-Mail-Adresse eines Besuchers wird zum Reply-To.</translation>
    </message>
    <message>
        <source>The mail&apos;s subject. Empty: the form name and &quot;: a new submission&quot;.</source>
        <translation>Der Betreff der E-Mail. Leer: der Formularname und „: eine neue Einsendung“.</translation>
    </message>
    <message>
        <source>Empty: PHP&apos;s mail() and the server&apos;s sendmail. Or an SMTP server: smtp://HOST:PORT (STARTTLS whenever offered) or smtps://HOST:PORT (TLS from the start). The login comes from TARVEL_SMTP_USER and TARVEL_SMTP_PASSWORD or from tarvel-private.php on the server, never from the page.</source>
        <translation>Leer: mail() von PHP und sendmail des Servers. Oder ein SMTP-Server: smtp://HOST:PORT (STARTTLS, wann immer angeboten) oder smtps://HOST:PORT (TLS von Anfang an). Die Anmeldedaten kommen aus TARVEL_SMTP_USER und TARVEL_SMTP_PASSWORD oder aus tarvel-private.php auf dem Server, nie aus der Seite.</translation>
    </message>
</context>
<context>
    <name>tarvel::MainWindow</name>
    <message>
        <source>Form name</source>
        <translation>Formularname</translation>
    </message>
    <message>
        <source>Name of form imput box</source>
        <extracomment>The English text is misspelt on purpose; translate it correctly.</extracomment>
        <translation>Beschriftung des Feldes</translation>
    </message>
    <message>
        <source>Form tag name</source>
        <translation>Feldname (Tag)</translation>
    </message>
    <message>
        <source>Form element</source>
        <translation>Formularelement</translation>
    </message>
    <message>
        <source>Default value</source>
        <translation>Vorgabewert</translation>
    </message>
    <message>
        <source>Has to be filled out - make validation</source>
        <translation>Pflichtfeld - Eingabe prüfen</translation>
    </message>
    <message>
        <source>Data type variety - control as</source>
        <translation>Datentyp - prüfen als</translation>
    </message>
    <message>
        <source>Preview: run the page on a local PHP server and open it in the browser (F5)</source>
        <translation>Vorschau: die Seite auf einem lokalen PHP-Server ausführen und im Browser öffnen (F5)</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>%1 with a line selected</source>
        <translation>%1 mit ausgewählter Zeile</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>%1 with no line selected, %2</source>
        <translation>%1 ohne ausgewählte Zeile, %2</translation>
    </message>
    <message>
        <source>Add or Update</source>
        <translation>Hinzufügen oder aktualisieren</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Generate php form</source>
        <translation>PHP-Formular erzeugen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Maker&apos;s home page</source>
        <translation>Homepage des Herstellers</translation>
    </message>
    <message>
        <source>Submissions</source>
        <translation>Einsendungen</translation>
    </message>
    <message>
        <source>PHP form was generated to a file : 
</source>
        <translation>Das PHP-Formular wurde in eine Datei geschrieben:
</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>&amp;Open a form file…</source>
        <translation>Formulardatei ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>The form file could not be opened:
%1
%2</source>
        <translation>Die Formulardatei ließ sich nicht öffnen:
%1
%2</translation>
    </message>
    <message>
        <source>(and %1 more)</source>
        <translation>(und %1 weitere)</translation>
    </message>
    <message>
        <source>This is not a form file Tarvel can open:
%1

%2</source>
        <translation>Dies ist keine Formulardatei, die Tarvel öffnen kann:
%1

%2</translation>
    </message>
    <message>
        <source>The form could not be saved to
%1
%2</source>
        <translation>Das Formular ließ sich nicht speichern in
%1
%2</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>Optionen…</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>Grenzen…</translation>
    </message>
    <message>
        <source>The entries of a Select or Choices element, one per line</source>
        <translation>Die Einträge eines Auswahl- oder Mehrfach-Elements, einer pro Zeile</translation>
    </message>
    <message>
        <source>The least and greatest value, the most characters, the accepted file types and size, or a radio group&apos;s caption, as the element&apos;s kind and data type take them</source>
        <translation>Kleinster und größter Wert, höchstens Zeichen, angenommene Dateitypen und -größe oder der Titel einer Optionsgruppe, je nach Art und Datentyp des Elements</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Open (%1), a recent form (%2)</source>
        <translation>Öffnen (%1), zuletzt geöffnetes Formular (%2)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Serving %1</source>
        <translation>Die Seite läuft unter %1</translation>
    </message>
    <message>
        <source>No web browser could be started. The page is served at
%1</source>
        <translation>Es ließ sich kein Webbrowser starten. Die Seite läuft unter
%1</translation>
    </message>
    <message>
        <source>%1[*] – Tarvel</source>
        <translation>%1[*] – Tarvel</translation>
    </message>
</context>
<context>
    <name>tarvel::MoveElementCommand</name>
    <message>
        <source>Move %1</source>
        <translation>%1 verschieben</translation>
    </message>
</context>
<context>
    <name>tarvel::OptionsDialog</name>
    <message>
        <source>Options  Tarvel</source>
        <translation>Optionen  Tarvel</translation>
    </message>
    <message>
        <source>&amp;One option per line, in the order the visitor sees them.</source>
        <translation>&amp;Eine Option pro Zeile, in der Reihenfolge, in der der Besucher sie sieht.</translation>
    </message>
    <message>
        <source>Options, one per line</source>
        <translation>Optionen, eine pro Zeile</translation>
    </message>
    <message>
        <source>The option «%1» holds a control character.</source>
        <translation>Die Option „%1“ enthält ein Steuerzeichen.</translation>
    </message>
</context>
<context>
    <name>tarvel::PageRules</name>
    <message>
        <source>element %1 («%2»)</source>
        <translation>Element %1 («%2»)</translation>
    </message>
    <message>
        <source>The mail recipient &quot;%1&quot; is not an e-mail address: write one or more addresses separated by commas, such as owner@example.org, office@example.org.</source>
        <translation>Der E-Mail-Empfänger „%1“ ist keine E-Mail-Adresse: Schreiben Sie eine oder mehrere Adressen, durch Kommas getrennt, etwa owner@example.org, office@example.org.</translation>
    </message>
    <message>
        <source>The mail needs a sender: write its address as the sender.</source>
        <translation>Die E-Mail braucht einen Absender: Tragen Sie seine Adresse als Absender ein.</translation>
    </message>
    <message>
        <source>The mail sender &quot;%1&quot; is not an e-mail address.</source>
        <translation>Der E-Mail-Absender „%1“ ist keine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>The way the mail goes, &quot;%1&quot;, is neither empty (the server&apos;s sendmail) nor smtp://HOST:PORT or smtps://HOST:PORT.</source>
        <translation>Der E-Mail-Weg „%1“ ist weder leer (sendmail des Servers) noch smtp://HOST:PORT oder smtps://HOST:PORT.</translation>
    </message>
    <message>
        <source>%1 and %2 share the tag name %3: the page would keep only one of their values. Give one of them another tag name.</source>
        <translation>%1 und %2 haben denselben Feldnamen %3: Die Seite würde nur einen ihrer Werte behalten. Geben Sie einem von ihnen einen anderen Feldnamen.</translation>
    </message>
    <message>
        <source>%1 has the tag name %2, which the password of %3 sends its two inputs under. Give it another tag name.</source>
        <translation>%1 hat den Feldnamen %2, unter dem das Kennwort von %3 seine zwei Eingaben sendet. Geben Sie ihm einen anderen Feldnamen.</translation>
    </message>
    <message>
        <source>The inbox password&apos;s hash is not one PHP&apos;s password_verify() takes: set the inbox password again, or write a bcrypt ($2y$...) or Argon2 ($argon2id$...) hash as password_hash() gives it.</source>
        <translation>Der Hash des Posteingangskennworts ist keiner, den password_verify() von PHP annimmt: Setzen Sie das Posteingangskennwort neu oder schreiben Sie einen bcrypt- ($2y$...) oder Argon2-Hash ($argon2id$...), wie password_hash() ihn liefert.</translation>
    </message>
    <message>
        <source>%1: the tag name %2 begins with TARVEL_, which the kept submissions keep for their own columns.</source>
        <translation>%1: Der Feldname %2 beginnt mit TARVEL_, das die gespeicherten Einsendungen für ihre eigenen Spalten vorbehalten.</translation>
    </message>
    <message>
        <source>%1: the tag name is longer than %2 characters, too long to name a column of the kept submissions.</source>
        <translation>%1: Der Feldname ist länger als %2 Zeichen, zu lang für eine Spalte der gespeicherten Einsendungen.</translation>
    </message>
    <message>
        <source>The submissions folder &quot;%1&quot; is not an absolute path (one that begins with /).</source>
        <translation>Der Einsendungsordner „%1“ ist kein absoluter Pfad (einer, der mit / beginnt).</translation>
    </message>
    <message>
        <source>The page language &quot;%1&quot; is not a language tag: write one such as en, cs or de-AT.</source>
        <translation>Die Seitensprache „%1“ ist kein Sprachkürzel: schreiben Sie eines wie en, cs oder de-AT.</translation>
    </message>
    <message>
        <source>There is no page text &quot;%1&quot;: the texts are %2.</source>
        <translation>Es gibt keinen Seitentext „%1“: die Texte sind %2.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; is empty: remove it for the language&apos;s own text.</source>
        <translation>Der Seitentext „%1“ ist leer: entfernen Sie ihn für den Text der Sprache.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; holds %2, which it cannot fill in: it takes no placeholder.</source>
        <translation>Der Seitentext „%1“ enthält %2, das er nicht füllen kann: er nimmt keinen Platzhalter.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; holds %2, which it cannot fill in: it takes only %3.</source>
        <translation>Der Seitentext „%1“ enthält %2, das er nicht füllen kann: er nimmt nur %3.</translation>
    </message>
    <message>
        <source>%1: The classic page style has no «%2» element; choose the modern style</source>
        <translation>%1: Der klassische Seitenstil hat kein Element „%2“; wählen Sie den modernen Stil</translation>
    </message>
    <message>
        <source>%1 is a File element, which needs kept submissions or a mail to the owner: turn on keeping the submissions, or set the mail.</source>
        <translation>%1 ist ein Datei-Element, das gespeicherte Einsendungen oder eine Mail an den Eigentümer braucht: schalten Sie das Speichern ein oder richten Sie die Mail ein.</translation>
    </message>
</context>
<context>
    <name>tarvel::RemoveElementCommand</name>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
</context>
<context>
    <name>tarvel::ReplaceElementCommand</name>
    <message>
        <source>Update %1</source>
        <translation>%1 ändern</translation>
    </message>
</context>
<context>
    <name>tarvel::SettingsCommand</name>
    <message>
        <source>Page settings</source>
        <translation>Seiteneinstellungen</translation>
    </message>
</context>
<context>
    <name>tarvel::SetupWindow</name>
    <message>
        <source>Setup  Tarvel</source>
        <translation>Einstellungen  Tarvel</translation>
    </message>
    <message>
        <source>Use simple graphics with CSS styles</source>
        <translation>Einfache Grafik mit CSS-Stilen</translation>
    </message>
    <message>
        <source>Page style</source>
        <translation>Seitenstil</translation>
    </message>
    <message>
        <source>Page colors</source>
        <translation>Seitenfarben</translation>
    </message>
    <message>
        <source>Select color</source>
        <translation>Farbe wählen</translation>
    </message>
    <message>
        <source>Font name in the form</source>
        <translation>Schrift im Formular</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Form alignment</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Display alerts in form with:</source>
        <translation>Fehler zeigen als:</translation>
    </message>
    <message>
        <source>After form is processed</source>
        <translation>Nach dem Absenden</translation>
    </message>
    <message>
        <source>Keep accepted submissions</source>
        <translation>Angenommene Einsendungen speichern</translation>
    </message>
    <message>
        <source>Default: SQLite file</source>
        <translation>Vorgabe: SQLite-Datei</translation>
    </message>
    <message>
        <source>Data source of the kept submissions</source>
        <translation>Datenquelle der gespeicherten Einsendungen</translation>
    </message>
    <message>
        <source>Default: tarvel-data beside the web root</source>
        <translation>Vorgabe: tarvel-data neben dem Web-Root</translation>
    </message>
    <message>
        <source>Folder of the kept submissions</source>
        <translation>Ordner der gespeicherten Einsendungen</translation>
    </message>
    <message>
        <source>Submissions...</source>
        <translation>Einträge…</translation>
    </message>
    <message>
        <source>Mail...</source>
        <translation>E-Mail…</translation>
    </message>
    <message>
        <source>Inbox password...</source>
        <translation>Posteingang…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Where the page keeps the accepted submissions: a PDO data source such as pgsql:host=db.example;dbname=site or mysql:host=db.example;dbname=site (the user name and password come from the server&apos;s TARVEL_DB_USER and TARVEL_DB_PASSWORD). Empty: an SQLite file in the submissions folder below.</source>
        <translation>Wo die Seite die angenommenen Einsendungen speichert: eine PDO-Datenquelle wie pgsql:host=db.example;dbname=site oder mysql:host=db.example;dbname=site (Benutzername und Kennwort kommen aus TARVEL_DB_USER und TARVEL_DB_PASSWORD des Servers). Leer: eine SQLite-Datei im Ordner darunter.</translation>
    </message>
    <message>
        <source>The folder of the SQLite file on the web host: an absolute path outside the web server&apos;s document root. Empty: tarvel-data next to the document root.</source>
        <translation>Der Ordner der SQLite-Datei auf dem Webserver: ein absoluter Pfad außerhalb des Document-Roots. Leer: tarvel-data neben dem Document-Root.</translation>
    </message>
    <message>
        <source>The page stores every accepted submission in a database.</source>
        <translation>Die Seite speichert jede angenommene Einsendung in einer Datenbank.</translation>
    </message>
    <message>
        <source>Only with the modern page style: the classic page adds backslashes to the values (addslashes), and they would be stored with them.</source>
        <translation>Nur mit dem modernen Seitenstil: Die klassische Seite fügt den Werten Backslashes hinzu (addslashes), die mitgespeichert würden.</translation>
    </message>
    <message>
        <source>Who gets a mail for every accepted submission, and how it is sent.</source>
        <translation>Wer für jede angenommene Einsendung eine E-Mail erhält und wie sie gesendet wird.</translation>
    </message>
    <message>
        <source>Only with the modern page style.</source>
        <translation>Nur mit dem modernen Seitenstil.</translation>
    </message>
    <message>
        <source>The password of the inbox page beside the page, which lists the kept submissions on the web server. Only its hash is kept.</source>
        <translation>Das Kennwort der Posteingangsseite neben der Seite, die die gespeicherten Einsendungen auf dem Webserver auflistet. Nur sein Hash wird gespeichert.</translation>
    </message>
    <message>
        <source>Only with the modern page style, keeping the accepted submissions.</source>
        <translation>Nur mit dem modernen Seitenstil, der die angenommenen Einsendungen speichert.</translation>
    </message>
    <message>
        <source>Unable to write to %1.
%2
%3</source>
        <translation>Schreiben in %1 nicht möglich.
%2
%3</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Page language</source>
        <translation>Seitensprache</translation>
    </message>
    <message>
        <source>Texts...</source>
        <translation>Texte...</translation>
    </message>
    <message>
        <source>The modern page&apos;s language, a tag such as en, cs or de-AT: the page&apos;s lang and the texts it shows its visitors. A tag without texts of its own takes English.</source>
        <translation>Die Sprache der modernen Seite, ein Kürzel wie en, cs oder de-AT: das lang der Seite und die Texte, die sie ihren Besuchern zeigt. Ein Kürzel ohne eigene Texte nimmt Englisch.</translation>
    </message>
    <message>
        <source>Your own texts of the modern page: buttons, headings and error messages.</source>
        <translation>Eigene Texte der modernen Seite: Schaltflächen, Überschriften und Fehlermeldungen.</translation>
    </message>
</context>
<context>
    <name>tarvel::StepElementCommand</name>
    <message>
        <source>Move Up %1</source>
        <translation>%1 nach oben</translation>
    </message>
    <message>
        <source>Move Down %1</source>
        <translation>%1 nach unten</translation>
    </message>
</context>
<context>
    <name>tarvel::SubmissionsData</name>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>Die Datei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>„%1“ ist keine Datei.</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ ist nicht lesbar. %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not an SQLite database.</source>
        <translation>Die Datei „%1“ ist keine SQLite-Datenbank.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a database Tarvel can open: give an SQLite file, or a data source that begins with sqlite:, pgsql: or mysql:.</source>
        <translation>„%1“ ist keine Datenbank, die Tarvel öffnen kann: Geben Sie eine SQLite-Datei an oder eine Datenquelle, die mit sqlite:, pgsql: oder mysql: beginnt.</translation>
    </message>
    <message>
        <source>Qt&apos;s driver for %1 is not installed (Debian package %2).</source>
        <translation>Der Qt-Treiber für %1 ist nicht installiert (Debian-Paket %2).</translation>
    </message>
    <message>
        <source>the %1 database &quot;%2&quot;</source>
        <translation>die %1-Datenbank „%2“</translation>
    </message>
    <message>
        <source>Cannot open %1. %2</source>
        <translation>%1 lässt sich nicht öffnen. %2</translation>
    </message>
    <message>
        <source>Cannot read %1. %2</source>
        <translation>%1 ist nicht lesbar. %2</translation>
    </message>
    <message>
        <source>%1 holds no submissions that a Tarvel page kept: it has no table named tarvel_... with the columns tarvel_id and tarvel_submitted_at.</source>
        <translation>%1 enthält keine von einer Tarvel-Seite gespeicherten Einsendungen: Es gibt keine Tabelle tarvel_… mit den Spalten tarvel_id und tarvel_submitted_at.</translation>
    </message>
</context>
<context>
    <name>tarvel::SubmissionsWindow</name>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV e&amp;xportieren…</translation>
    </message>
    <message>
        <source>An SQLite file, or pgsql:host=...;dbname=...</source>
        <translation>Eine SQLite-Datei oder pgsql:host=...;dbname=...</translation>
    </message>
    <message>
        <source>Open &amp;file...</source>
        <translation>&amp;Datei öffnen…</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>Daten&amp;bank</translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation>Ben&amp;utzer</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Kennwort</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Tabelle</translation>
    </message>
    <message>
        <source>Inbox: %1 on the web server, beside the page; it asks for the inbox password.</source>
        <translation>Posteingang: %1 auf dem Webserver neben der Seite; er fragt nach dem Posteingangskennwort.</translation>
    </message>
    <message>
        <source>Cannot read the table %1. %2</source>
        <translation>Die Tabelle %1 ist nicht lesbar. %2</translation>
    </message>
    <message>
        <source>The rows cannot be counted</source>
        <translation>Die Zeilen lassen sich nicht zählen</translation>
    </message>
    <message>
        <source>1 submission</source>
        <translation>1 Einsendung</translation>
    </message>
    <message>
        <source>%1 submissions</source>
        <translation>%1 Einsendungen</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ lässt sich nicht anlegen. %2</translation>
    </message>
    <message>
        <source>Submissions – Tarvel</source>
        <translation>Einsendungen – Tarvel</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>tarvel::TextsDialog</name>
    <message>
        <source>Texts  Tarvel</source>
        <translation>Texte  Tarvel</translation>
    </message>
    <message>
        <source>The texts the modern page shows its visitors. An empty input takes the text of the page language (%1), shown in grey. {caption} stands for a field&apos;s caption.</source>
        <translation>Die Texte, die die moderne Seite ihren Besuchern zeigt. Ein leeres Feld nimmt den Text der Seitensprache (%1), grau gezeigt. {caption} steht für den Titel eines Felds.</translation>
    </message>
</context>
</TS>
