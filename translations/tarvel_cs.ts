<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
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
        <translation>O programu  Tarvel</translation>
    </message>
    <message>
        <source>Tarvel 2.0 - PHP form generator</source>
        <translation>Tarvel 2.0 – generátor formulářů PHP</translation>
    </message>
    <message>
        <source>This program is</source>
        <translation>Program je</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>freeware</translation>
    </message>
    <message>
        <source>if you are satisfied and want to encourage the development of new versions. </source>
        <translation>pokud jste spokojeni a chcete podpořit vývoj dalších nových verzí programu. </translation>
    </message>
</context>
<context>
    <name>tarvel::AddElementCommand</name>
    <message>
        <source>Add %1</source>
        <translation>Přidat %1</translation>
    </message>
</context>
<context>
    <name>tarvel::DialogService</name>
    <message>
        <source>Tarvel form (*.json)</source>
        <translation>Formulář Tarvel (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <source>PHP Script file (*.php)</source>
        <translation>Skript PHP (*.php)</translation>
    </message>
    <message>
        <source>The form %1 has changes that are not saved.</source>
        <translation>Formulář %1 má neuložené změny.</translation>
    </message>
    <message>
        <source>Do you want to save them?</source>
        <translation>Chcete je uložit?</translation>
    </message>
    <message>
        <source>SQLite database (*.sqlite *.sqlite3 *.db)</source>
        <translation>Databáze SQLite (*.sqlite *.sqlite3 *.db)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>Soubor CSV (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložit</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Zahodit</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Zrušit</translation>
    </message>
</context>
<context>
    <name>tarvel::FormNameCommand</name>
    <message>
        <source>Form name</source>
        <translation>Název formuláře</translation>
    </message>
</context>
<context>
    <name>tarvel::InboxPasswordDialog</name>
    <message>
        <source>Inbox password  Tarvel</source>
        <translation>Heslo schránky  Tarvel</translation>
    </message>
    <message>
        <source>The password of the inbox page beside the page, which lists the kept submissions. Only its hash is kept.</source>
        <translation>Heslo stránky schránky vedle stránky, která vypisuje uložená odeslání. Uchovává se jen jeho otisk (hash).</translation>
    </message>
    <message>
        <source>&amp;New password</source>
        <translation>&amp;Nové heslo</translation>
    </message>
    <message>
        <source>New inbox password</source>
        <translation>Nové heslo schránky</translation>
    </message>
    <message>
        <source>&amp;Again</source>
        <translation>&amp;Znovu</translation>
    </message>
    <message>
        <source>The inbox password again</source>
        <translation>Heslo schránky znovu</translation>
    </message>
    <message>
        <source>&amp;Remove the inbox</source>
        <translation>&amp;Odstranit schránku</translation>
    </message>
    <message>
        <source>The inbox has a password. A new one replaces it.</source>
        <translation>Schránka má heslo. Nové ho nahradí.</translation>
    </message>
    <message>
        <source>No inbox yet: a password adds one beside the page.</source>
        <translation>Schránka zatím není: heslo ji přidá vedle stránky.</translation>
    </message>
    <message>
        <source>The page is written without an inbox page; the kept submissions stay.</source>
        <translation>Stránka se zapíše bez stránky schránky; uložená odeslání zůstanou.</translation>
    </message>
    <message>
        <source>Type the new password in both boxes.</source>
        <translation>Napište nové heslo do obou polí.</translation>
    </message>
    <message>
        <source>The two entries differ: type the password again.</source>
        <translation>Obě zadání se liší: napište heslo znovu.</translation>
    </message>
</context>
<context>
    <name>tarvel::InputRules</name>
    <message>
        <source>Name of form imput box is not complete !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Popisek vstupního pole není vyplněn!</translation>
    </message>
    <message>
        <source>Name of form imput box must not hold a line break !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Popisek vstupního pole nesmí obsahovat zalomení řádku!</translation>
    </message>
    <message>
        <source>Name of form imput box must not hold a control character !</source>
        <extracomment>&quot;imput&quot; is misspelt on purpose in English; translate it correctly.</extracomment>
        <translation>Popisek vstupního pole nesmí obsahovat řídicí znak!</translation>
    </message>
    <message>
        <source>Form tag name is not filled out !</source>
        <translation>Název prvku (tag) není vyplněn!</translation>
    </message>
    <message>
        <source>Form tag name must not hold a line break !</source>
        <translation>Název prvku (tag) nesmí obsahovat zalomení řádku!</translation>
    </message>
    <message>
        <source>Form tag name must not hold a control character !</source>
        <translation>Název prvku (tag) nesmí obsahovat řídicí znak!</translation>
    </message>
    <message>
        <source>Form element is not filled out !</source>
        <translation>Prvek formuláře není vybrán!</translation>
    </message>
    <message>
        <source>Data type variety is not filled out !</source>
        <translation>Datový typ není vybrán!</translation>
    </message>
    <message>
        <source>Default value must not hold a line break !</source>
        <translation>Výchozí hodnota nesmí obsahovat zalomení řádku!</translation>
    </message>
    <message>
        <source>Default value must not hold a control character !</source>
        <translation>Výchozí hodnota nesmí obsahovat řídicí znak!</translation>
    </message>
    <message>
        <source>Form name must not hold a line break !</source>
        <translation>Název formuláře nesmí obsahovat zalomení řádku!</translation>
    </message>
    <message>
        <source>Form name must not hold a control character !</source>
        <translation>Název formuláře nesmí obsahovat řídicí znak!</translation>
    </message>
    <message>
        <source>Form name or form elements are not filled out !</source>
        <translation>Chybí název formuláře nebo jeho prvky!</translation>
    </message>
    <message>
        <source>%1 must be a date written YYYY-MM-DD</source>
        <translation>%1 musí být datum ve tvaru RRRR-MM-DD</translation>
    </message>
    <message>
        <source>%1 must be a number</source>
        <translation>%1 musí být číslo</translation>
    </message>
    <message>
        <source>%1 must be a whole number for the Integer data type</source>
        <translation>%1 musí být u datového typu celé číslo celé číslo</translation>
    </message>
    <message>
        <source>a %1 element needs at least one entry in &quot;options&quot;</source>
        <translation>prvek %1 potřebuje v „options“ alespoň jednu položku</translation>
    </message>
    <message>
        <source>&quot;options&quot; must not hold an empty text</source>
        <translation>„options“ nesmí obsahovat prázdný text</translation>
    </message>
    <message>
        <source>&quot;options&quot; holds «%1» twice</source>
        <translation>„options“ obsahuje „%1“ dvakrát</translation>
    </message>
    <message>
        <source>the default value «%1» is not one of the options</source>
        <translation>výchozí hodnota „%1“ není žádná z voleb</translation>
    </message>
    <message>
        <source>&quot;options&quot; are only for a Select or Choices element</source>
        <translation>„options“ patří jen k prvku Výběr nebo Volby</translation>
    </message>
    <message>
        <source>&quot;min&quot; and &quot;max&quot; are only for a Date element or a Text element of the Integer or Float data type</source>
        <translation>„min“ a „max“ patří jen k prvku Datum nebo k textu datového typu celé či desetinné číslo</translation>
    </message>
    <message>
        <source>&quot;min&quot; must not be greater than &quot;max&quot;</source>
        <translation>„min“ nesmí být větší než „max“</translation>
    </message>
    <message>
        <source>the default value of a Date element must be a date written YYYY-MM-DD</source>
        <translation>výchozí hodnota prvku Datum musí být datum ve tvaru RRRR-MM-DD</translation>
    </message>
    <message>
        <source>a File element has no default value</source>
        <translation>prvek Soubor nemá výchozí hodnotu</translation>
    </message>
    <message>
        <source>&quot;accept&quot; holds «%1», which is not one of %2</source>
        <translation>„accept“ obsahuje „%1“, což není žádný z typů %2</translation>
    </message>
    <message>
        <source>&quot;accept&quot; holds «%1» twice</source>
        <translation>„accept“ obsahuje „%1“ dvakrát</translation>
    </message>
    <message>
        <source>&quot;accept&quot; is only for a File element</source>
        <translation>„accept“ patří jen k prvku Soubor</translation>
    </message>
    <message>
        <source>&quot;maxSize&quot; is only for a File element</source>
        <translation>„maxSize“ patří jen k prvku Soubor</translation>
    </message>
    <message>
        <source>&quot;legend&quot; is only for a Radio element</source>
        <translation>„legend“ patří jen k prvku Přepínač</translation>
    </message>
</context>
<context>
    <name>tarvel::LimitsDialog</name>
    <message>
        <source>Limits  Tarvel</source>
        <translation>Omezení  Tarvel</translation>
    </message>
    <message>
        <source>What the page takes for this element. Only the limits of its kind and data type can be set; an empty box sets none.</source>
        <translation>Co stránka u tohoto prvku přijme. Nastavit lze jen omezení jeho druhu a datového typu; prázdné pole nenastavuje žádné.</translation>
    </message>
    <message>
        <source>Mi&amp;nimum</source>
        <translation>Mi&amp;nimum</translation>
    </message>
    <message>
        <source>Least value</source>
        <translation>Nejmenší hodnota</translation>
    </message>
    <message>
        <source>Ma&amp;ximum</source>
        <translation>Ma&amp;ximum</translation>
    </message>
    <message>
        <source>Greatest value</source>
        <translation>Největší hodnota</translation>
    </message>
    <message>
        <source>Most &amp;characters</source>
        <translation>Nejvíce &amp;znaků</translation>
    </message>
    <message>
        <source>Most characters</source>
        <translation>Nejvíce znaků</translation>
    </message>
    <message>
        <source>File &amp;types</source>
        <translation>&amp;Typy souborů</translation>
    </message>
    <message>
        <source>Accepted file types</source>
        <translation>Přijímané typy souborů</translation>
    </message>
    <message>
        <source>Empty: any file; or .pdf .png</source>
        <translation>Prázdné: jakýkoli soubor; nebo .pdf .png</translation>
    </message>
    <message>
        <source>Largest &amp;upload</source>
        <translation>Největší &amp;soubor</translation>
    </message>
    <message>
        <source>Largest upload in bytes</source>
        <translation>Největší nahrávaný soubor v bajtech</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> bajtů</translation>
    </message>
    <message>
        <source>&amp;Group caption</source>
        <translation>Popisek &amp;skupiny</translation>
    </message>
    <message>
        <source>Caption of the radio group</source>
        <translation>Popisek skupiny přepínačů</translation>
    </message>
    <message>
        <source>Empty: made from the tag name</source>
        <translation>Prázdné: podle názvu značky</translation>
    </message>
    <message>
        <source>Only for a Date, or a Text of the Integer or Float type</source>
        <translation>Jen pro datum nebo text typu celé či desetinné číslo</translation>
    </message>
    <message>
        <source>Empty, or YYYY-MM-DD</source>
        <translation>Prázdné, nebo RRRR-MM-DD</translation>
    </message>
    <message>
        <source>Empty, or a number</source>
        <translation>Prázdné, nebo číslo</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Výchozí (%1)</translation>
    </message>
    <message>
        <source>The file name extensions a visitor may upload, separated by blanks: %1</source>
        <translation>Přípony souborů, které návštěvník smí nahrát, oddělené mezerami: %1</translation>
    </message>
    <message>
        <source>Default (%1 MiB)</source>
        <translation>Výchozí (%1 MiB)</translation>
    </message>
</context>
<context>
    <name>tarvel::ListTexts</name>
    <message>
        <source>T - Text</source>
        <translation>T - Textové pole</translation>
    </message>
    <message>
        <source>P - Password</source>
        <translation>P - Heslo</translation>
    </message>
    <message>
        <source>A - TextArea</source>
        <translation>A - Textová oblast</translation>
    </message>
    <message>
        <source>C - Checkbox</source>
        <translation>C - Zaškrtávací pole</translation>
    </message>
    <message>
        <source>R - Radio</source>
        <translation>R - Přepínač</translation>
    </message>
    <message>
        <source>S - String (Text)</source>
        <translation>S - Řetězec (text)</translation>
    </message>
    <message>
        <source>I - Integer number</source>
        <translation>I - Celé číslo</translation>
    </message>
    <message>
        <source>F - Float number</source>
        <translation>F - Desetinné číslo</translation>
    </message>
    <message>
        <source>W - WWW - Url location</source>
        <translation>W - WWW - adresa URL</translation>
    </message>
    <message>
        <source>E - E-mail</source>
        <translation>E - E-mailová adresa</translation>
    </message>
    <message>
        <source>P - Phone number</source>
        <translation>P - Telefonní číslo</translation>
    </message>
    <message>
        <source>B - Boolean</source>
        <translation>B - Logická hodnota</translation>
    </message>
    <message>
        <source>A - IP adress</source>
        <extracomment>&quot;adress&quot;: the English list is misspelt on purpose (kept on purpose); translate it correctly.</extracomment>
        <translation>A - Adresa IP</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vlevo</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Na střed</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Vpravo</translation>
    </message>
    <message>
        <source>HTML text</source>
        <translation>textem HTML</translation>
    </message>
    <message>
        <source>JavaScript messages</source>
        <translation>hlášeními JavaScriptu</translation>
    </message>
    <message>
        <source>Redirect to homepage</source>
        <translation>Přejít na domovskou stránku</translation>
    </message>
    <message>
        <source>Close page window</source>
        <translation>Zavřít okno stránky</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klasický</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Moderní</translation>
    </message>
    <message>
        <source>S - Select</source>
        <translation>S - Výběr</translation>
    </message>
    <message>
        <source>M - Choices</source>
        <translation>M - Volby</translation>
    </message>
    <message>
        <source>D - Date</source>
        <translation>D - Datum</translation>
    </message>
    <message>
        <source>F - File</source>
        <translation>F - Soubor</translation>
    </message>
</context>
<context>
    <name>tarvel::MailDialog</name>
    <message>
        <source>Mail  Tarvel</source>
        <translation>E-mail  Tarvel</translation>
    </message>
    <message>
        <source>A mail for every accepted submission (modern page style).</source>
        <translation>E-mail pro každé přijaté odeslání (moderní styl stránky).</translation>
    </message>
    <message>
        <source>&amp;Send to</source>
        <translation>&amp;Komu</translation>
    </message>
    <message>
        <source>Empty: no mail; or a@example.org, b@example.org</source>
        <translation>Prázdné: bez e-mailu; nebo a@example.org, b@example.org</translation>
    </message>
    <message>
        <source>Mail recipients</source>
        <translation>Příjemci e-mailu</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Od</translation>
    </message>
    <message>
        <source>The sender, such as forms@example.org</source>
        <translation>Odesílatel, například forms@example.org</translation>
    </message>
    <message>
        <source>Mail sender</source>
        <translation>Odesílatel e-mailu</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>&amp;Předmět</translation>
    </message>
    <message>
        <source>Mail subject</source>
        <translation>Předmět e-mailu</translation>
    </message>
    <message>
        <source>Send &amp;via</source>
        <translation>Odeslat &amp;přes</translation>
    </message>
    <message>
        <source>Empty: the server&apos;s sendmail; or smtp://host:587, smtps://host:465</source>
        <translation>Prázdné: sendmail serveru; nebo smtp://host:587, smtps://host:465</translation>
    </message>
    <message>
        <source>Mail route</source>
        <translation>Cesta e-mailu</translation>
    </message>
    <message>
        <source>%1: a new submission</source>
        <translation>%1: nové odeslání</translation>
    </message>
    <message>
        <source>«form name»</source>
        <translation>«název formuláře»</translation>
    </message>
    <message>
        <source>Who gets a mail for every accepted submission: one or more addresses separated by commas. Empty: the page sends no mail.</source>
        <translation>Kdo dostane e-mail o každém přijatém odeslání: jedna nebo více adres oddělených čárkami. Prázdné: stránka e-mail neposílá.</translation>
    </message>
    <message>
        <source>The mail&apos;s sender: an address of your own domain, which the mail server accepts as a sender. A visitor&apos;s valid e-mail address becomes the Reply-To.</source>
        <translation>Odesílatel e-mailu: adresa vaší vlastní domény, kterou poštovní server přijme jako odesílatele. Platná e-mailová adresa návštěvníka se stane adresou Reply-To.</translation>
    </message>
    <message>
        <source>The mail&apos;s subject. Empty: the form name and &quot;: a new submission&quot;.</source>
        <translation>Předmět e-mailu. Prázdné: název formuláře a „: nové odeslání“.</translation>
    </message>
    <message>
        <source>Empty: PHP&apos;s mail() and the server&apos;s sendmail. Or an SMTP server: smtp://HOST:PORT (STARTTLS whenever offered) or smtps://HOST:PORT (TLS from the start). The login comes from TARVEL_SMTP_USER and TARVEL_SMTP_PASSWORD or from tarvel-private.php on the server, never from the page.</source>
        <translation>Prázdné: funkce mail() v PHP a sendmail serveru. Nebo server SMTP: smtp://HOST:PORT (STARTTLS, kdykoli je nabízeno) nebo smtps://HOST:PORT (TLS od začátku). Přihlašovací údaje pocházejí z TARVEL_SMTP_USER a TARVEL_SMTP_PASSWORD nebo ze souboru tarvel-private.php na serveru, nikdy ze stránky.</translation>
    </message>
</context>
<context>
    <name>tarvel::MainWindow</name>
    <message>
        <source>Form name</source>
        <translation>Název formuláře</translation>
    </message>
    <message>
        <source>Name of form imput box</source>
        <extracomment>The English text is misspelt on purpose; translate it correctly.</extracomment>
        <translation>Popisek vstupního pole</translation>
    </message>
    <message>
        <source>Form tag name</source>
        <translation>Název prvku (tag)</translation>
    </message>
    <message>
        <source>Form element</source>
        <translation>Prvek formuláře</translation>
    </message>
    <message>
        <source>Default value</source>
        <translation>Výchozí hodnota</translation>
    </message>
    <message>
        <source>Has to be filled out - make validation</source>
        <translation>Povinné - kontrolovat</translation>
    </message>
    <message>
        <source>Data type variety - control as</source>
        <translation>Datový typ - kontrolovat jako</translation>
    </message>
    <message>
        <source>Preview: run the page on a local PHP server and open it in the browser (F5)</source>
        <translation>Náhled: spustit stránku na místním serveru PHP a otevřít ji v prohlížeči (F5)</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nahoru</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Dolů</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualizovat</translation>
    </message>
    <message>
        <source>%1 with a line selected</source>
        <translation>%1 s vybraným řádkem</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <source>%1 with no line selected, %2</source>
        <translation>%1 bez vybraného řádku, %2</translation>
    </message>
    <message>
        <source>Add or Update</source>
        <translation>Přidat nebo aktualizovat</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Náhled</translation>
    </message>
    <message>
        <source>Generate php form</source>
        <translation>Vytvořit formulář PHP</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programu</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nový</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Uložit jako</translation>
    </message>
    <message>
        <source>Maker&apos;s home page</source>
        <translation>Domovská stránka autora</translation>
    </message>
    <message>
        <source>Submissions</source>
        <translation>Odeslání</translation>
    </message>
    <message>
        <source>PHP form was generated to a file : 
</source>
        <translation>Formulář PHP byl zapsán do souboru:
</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
    <message>
        <source>&amp;Open a form file…</source>
        <translation>&amp;Otevřít soubor formuláře…</translation>
    </message>
    <message>
        <source>The form file could not be opened:
%1
%2</source>
        <translation>Soubor formuláře nelze otevřít:
%1
%2</translation>
    </message>
    <message>
        <source>(and %1 more)</source>
        <translation>(a dalších %1)</translation>
    </message>
    <message>
        <source>This is not a form file Tarvel can open:
%1

%2</source>
        <translation>Toto není soubor formuláře, který Tarvel umí otevřít:
%1

%2</translation>
    </message>
    <message>
        <source>The form could not be saved to
%1
%2</source>
        <translation>Formulář nelze uložit do
%1
%2</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>Volby…</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>Meze…</translation>
    </message>
    <message>
        <source>The entries of a Select or Choices element, one per line</source>
        <translation>Položky prvku Výběr nebo Volby, každá na jednom řádku</translation>
    </message>
    <message>
        <source>The least and greatest value, the most characters, the accepted file types and size, or a radio group&apos;s caption, as the element&apos;s kind and data type take them</source>
        <translation>Nejmenší a největší hodnota, nejvíce znaků, přijímané typy a velikost souborů nebo popisek skupiny přepínačů, podle druhu a datového typu prvku</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Otevřít nedávný</translation>
    </message>
    <message>
        <source>Open (%1), a recent form (%2)</source>
        <translation>Otevřít (%1), nedávný formulář (%2)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Serving %1</source>
        <translation>Stránka běží na %1</translation>
    </message>
    <message>
        <source>No web browser could be started. The page is served at
%1</source>
        <translation>Nepodařilo se spustit žádný webový prohlížeč. Stránka běží na adrese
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
        <translation>Přesunout %1</translation>
    </message>
</context>
<context>
    <name>tarvel::OptionsDialog</name>
    <message>
        <source>Options  Tarvel</source>
        <translation>Volby  Tarvel</translation>
    </message>
    <message>
        <source>&amp;One option per line, in the order the visitor sees them.</source>
        <translation>&amp;Jedna volba na řádek, v pořadí, v jakém je návštěvník uvidí.</translation>
    </message>
    <message>
        <source>Options, one per line</source>
        <translation>Volby, jedna na řádek</translation>
    </message>
    <message>
        <source>The option «%1» holds a control character.</source>
        <translation>Volba „%1“ obsahuje řídicí znak.</translation>
    </message>
</context>
<context>
    <name>tarvel::PageRules</name>
    <message>
        <source>element %1 («%2»)</source>
        <translation>prvek %1 («%2»)</translation>
    </message>
    <message>
        <source>The mail recipient &quot;%1&quot; is not an e-mail address: write one or more addresses separated by commas, such as owner@example.org, office@example.org.</source>
        <translation>Příjemce e-mailu „%1“ není e-mailová adresa: napište jednu nebo více adres oddělených čárkami, například owner@example.org, office@example.org.</translation>
    </message>
    <message>
        <source>The mail needs a sender: write its address as the sender.</source>
        <translation>E-mail potřebuje odesílatele: napište jeho adresu jako odesílatele.</translation>
    </message>
    <message>
        <source>The mail sender &quot;%1&quot; is not an e-mail address.</source>
        <translation>Odesílatel e-mailu „%1“ není e-mailová adresa.</translation>
    </message>
    <message>
        <source>The way the mail goes, &quot;%1&quot;, is neither empty (the server&apos;s sendmail) nor smtp://HOST:PORT or smtps://HOST:PORT.</source>
        <translation>Cesta e-mailu „%1“ není prázdná (sendmail serveru) ani smtp://HOST:PORT nebo smtps://HOST:PORT.</translation>
    </message>
    <message>
        <source>%1 and %2 share the tag name %3: the page would keep only one of their values. Give one of them another tag name.</source>
        <translation>%1 a %2 mají stejný název prvku %3: stránka by uchovala jen jednu z jejich hodnot. Dejte jednomu z nich jiný název.</translation>
    </message>
    <message>
        <source>%1 has the tag name %2, which the password of %3 sends its two inputs under. Give it another tag name.</source>
        <translation>%1 má název prvku %2, pod kterým heslo prvku %3 posílá svá dvě pole. Dejte mu jiný název.</translation>
    </message>
    <message>
        <source>The inbox password&apos;s hash is not one PHP&apos;s password_verify() takes: set the inbox password again, or write a bcrypt ($2y$...) or Argon2 ($argon2id$...) hash as password_hash() gives it.</source>
        <translation>Otisk hesla schránky není takový, jaký přijímá funkce password_verify() v PHP: nastavte heslo schránky znovu, nebo zapište otisk bcrypt ($2y$...) či Argon2 ($argon2id$...) tak, jak ho vrací password_hash().</translation>
    </message>
    <message>
        <source>%1: the tag name %2 begins with TARVEL_, which the kept submissions keep for their own columns.</source>
        <translation>%1: název prvku %2 začíná TARVEL_, což si uložená odeslání vyhrazují pro vlastní sloupce.</translation>
    </message>
    <message>
        <source>%1: the tag name is longer than %2 characters, too long to name a column of the kept submissions.</source>
        <translation>%1: název prvku je delší než %2 znaků, příliš dlouhý pro název sloupce uložených odeslání.</translation>
    </message>
    <message>
        <source>The submissions folder &quot;%1&quot; is not an absolute path (one that begins with /).</source>
        <translation>Složka odeslání „%1“ není absolutní cesta (začínající /).</translation>
    </message>
    <message>
        <source>The page language &quot;%1&quot; is not a language tag: write one such as en, cs or de-AT.</source>
        <translation>Jazyk stránky „%1“ není jazyková značka: zadejte například en, cs nebo de-AT.</translation>
    </message>
    <message>
        <source>There is no page text &quot;%1&quot;: the texts are %2.</source>
        <translation>Text stránky „%1“ neexistuje: texty jsou %2.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; is empty: remove it for the language&apos;s own text.</source>
        <translation>Text stránky „%1“ je prázdný: odstraňte ho, aby platil text jazyka.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; holds %2, which it cannot fill in: it takes no placeholder.</source>
        <translation>Text stránky „%1“ obsahuje %2, což nelze doplnit: nepřijímá žádný zástupný symbol.</translation>
    </message>
    <message>
        <source>The page text &quot;%1&quot; holds %2, which it cannot fill in: it takes only %3.</source>
        <translation>Text stránky „%1“ obsahuje %2, což nelze doplnit: přijímá jen %3.</translation>
    </message>
    <message>
        <source>%1: The classic page style has no «%2» element; choose the modern style</source>
        <translation>%1: Klasický styl stránky nemá prvek „%2“; zvolte moderní styl</translation>
    </message>
    <message>
        <source>%1 is a File element, which needs kept submissions or a mail to the owner: turn on keeping the submissions, or set the mail.</source>
        <translation>%1 je prvek Soubor, který potřebuje ukládání odeslaných formulářů nebo e-mail vlastníkovi: zapněte ukládání, nebo nastavte e-mail.</translation>
    </message>
</context>
<context>
    <name>tarvel::RemoveElementCommand</name>
    <message>
        <source>Delete %1</source>
        <translation>Smazat %1</translation>
    </message>
</context>
<context>
    <name>tarvel::ReplaceElementCommand</name>
    <message>
        <source>Update %1</source>
        <translation>Upravit %1</translation>
    </message>
</context>
<context>
    <name>tarvel::SettingsCommand</name>
    <message>
        <source>Page settings</source>
        <translation>Nastavení stránky</translation>
    </message>
</context>
<context>
    <name>tarvel::SetupWindow</name>
    <message>
        <source>Setup  Tarvel</source>
        <translation>Nastavení  Tarvel</translation>
    </message>
    <message>
        <source>Use simple graphics with CSS styles</source>
        <translation>Jednoduchá grafika se styly CSS</translation>
    </message>
    <message>
        <source>Page style</source>
        <translation>Styl stránky</translation>
    </message>
    <message>
        <source>Page colors</source>
        <translation>Barvy stránky</translation>
    </message>
    <message>
        <source>Select color</source>
        <translation>Vybrat barvu</translation>
    </message>
    <message>
        <source>Font name in the form</source>
        <translation>Písmo ve formuláři</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Velikost písma</translation>
    </message>
    <message>
        <source>Form alignment</source>
        <translation>Zarovnání formuláře</translation>
    </message>
    <message>
        <source>Display alerts in form with:</source>
        <translation>Chyby ve formuláři:</translation>
    </message>
    <message>
        <source>After form is processed</source>
        <translation>Po zpracování formuláře</translation>
    </message>
    <message>
        <source>Keep accepted submissions</source>
        <translation>Uchovávat přijatá odeslání</translation>
    </message>
    <message>
        <source>Default: SQLite file</source>
        <translation>Výchozí: soubor SQLite</translation>
    </message>
    <message>
        <source>Data source of the kept submissions</source>
        <translation>Zdroj dat uložených odeslání</translation>
    </message>
    <message>
        <source>Default: tarvel-data beside the web root</source>
        <translation>Výchozí: tarvel-data vedle kořene webu</translation>
    </message>
    <message>
        <source>Folder of the kept submissions</source>
        <translation>Složka uložených odeslání</translation>
    </message>
    <message>
        <source>Submissions...</source>
        <translation>Odeslání…</translation>
    </message>
    <message>
        <source>Mail...</source>
        <translation>E-mail…</translation>
    </message>
    <message>
        <source>Inbox password...</source>
        <translation>Heslo schránky…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Where the page keeps the accepted submissions: a PDO data source such as pgsql:host=db.example;dbname=site or mysql:host=db.example;dbname=site (the user name and password come from the server&apos;s TARVEL_DB_USER and TARVEL_DB_PASSWORD). Empty: an SQLite file in the submissions folder below.</source>
        <translation>Kam stránka ukládá přijatá odeslání: zdroj dat PDO, například pgsql:host=db.example;dbname=site nebo mysql:host=db.example;dbname=site (uživatelské jméno a heslo pocházejí z TARVEL_DB_USER a TARVEL_DB_PASSWORD na serveru). Prázdné: soubor SQLite ve složce odeslání níže.</translation>
    </message>
    <message>
        <source>The folder of the SQLite file on the web host: an absolute path outside the web server&apos;s document root. Empty: tarvel-data next to the document root.</source>
        <translation>Složka souboru SQLite na webovém serveru: absolutní cesta mimo kořenový adresář dokumentů. Prázdné: tarvel-data vedle kořenového adresáře dokumentů.</translation>
    </message>
    <message>
        <source>The page stores every accepted submission in a database.</source>
        <translation>Stránka ukládá každé přijaté odeslání do databáze.</translation>
    </message>
    <message>
        <source>Only with the modern page style: the classic page adds backslashes to the values (addslashes), and they would be stored with them.</source>
        <translation>Jen s moderním stylem stránky: klasická stránka přidává do hodnot zpětná lomítka (addslashes) a ta by se uložila s nimi.</translation>
    </message>
    <message>
        <source>Who gets a mail for every accepted submission, and how it is sent.</source>
        <translation>Kdo dostane e-mail o každém přijatém odeslání a jak se posílá.</translation>
    </message>
    <message>
        <source>Only with the modern page style.</source>
        <translation>Jen s moderním stylem stránky.</translation>
    </message>
    <message>
        <source>The password of the inbox page beside the page, which lists the kept submissions on the web server. Only its hash is kept.</source>
        <translation>Heslo stránky schránky vedle stránky, která vypisuje uložená odeslání na webovém serveru. Uchovává se jen jeho otisk (hash).</translation>
    </message>
    <message>
        <source>Only with the modern page style, keeping the accepted submissions.</source>
        <translation>Jen s moderním stylem stránky, který uchovává přijatá odeslání.</translation>
    </message>
    <message>
        <source>Unable to write to %1.
%2
%3</source>
        <translation>Nelze zapisovat do %1.
%2
%3</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>Page language</source>
        <translation>Jazyk stránky</translation>
    </message>
    <message>
        <source>Texts...</source>
        <translation>Texty...</translation>
    </message>
    <message>
        <source>The modern page&apos;s language, a tag such as en, cs or de-AT: the page&apos;s lang and the texts it shows its visitors. A tag without texts of its own takes English.</source>
        <translation>Jazyk moderní stránky, značka jako en, cs nebo de-AT: atribut lang stránky a texty, které ukazuje návštěvníkům. Značka bez vlastních textů použije angličtinu.</translation>
    </message>
    <message>
        <source>Your own texts of the modern page: buttons, headings and error messages.</source>
        <translation>Vlastní texty moderní stránky: tlačítka, nadpisy a chybová hlášení.</translation>
    </message>
</context>
<context>
    <name>tarvel::StepElementCommand</name>
    <message>
        <source>Move Up %1</source>
        <translation>Posunout nahoru %1</translation>
    </message>
    <message>
        <source>Move Down %1</source>
        <translation>Posunout dolů %1</translation>
    </message>
</context>
<context>
    <name>tarvel::SubmissionsData</name>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>Soubor „%1“ neexistuje.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>„%1“ není soubor.</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Soubor „%1“ nelze přečíst. %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not an SQLite database.</source>
        <translation>Soubor „%1“ není databáze SQLite.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a database Tarvel can open: give an SQLite file, or a data source that begins with sqlite:, pgsql: or mysql:.</source>
        <translation>„%1“ není databáze, kterou Tarvel umí otevřít: zadejte soubor SQLite nebo zdroj dat začínající sqlite:, pgsql: nebo mysql:.</translation>
    </message>
    <message>
        <source>Qt&apos;s driver for %1 is not installed (Debian package %2).</source>
        <translation>Ovladač Qt pro %1 není nainstalován (balíček Debianu %2).</translation>
    </message>
    <message>
        <source>the %1 database &quot;%2&quot;</source>
        <translation>databázi %1 „%2“</translation>
    </message>
    <message>
        <source>Cannot open %1. %2</source>
        <translation>Nelze otevřít %1. %2</translation>
    </message>
    <message>
        <source>Cannot read %1. %2</source>
        <translation>Nelze přečíst %1. %2</translation>
    </message>
    <message>
        <source>%1 holds no submissions that a Tarvel page kept: it has no table named tarvel_... with the columns tarvel_id and tarvel_submitted_at.</source>
        <translation>%1 neobsahuje žádná odeslání uložená stránkou Tarvel: nemá tabulku tarvel_… se sloupci tarvel_id a tarvel_submitted_at.</translation>
    </message>
</context>
<context>
    <name>tarvel::SubmissionsWindow</name>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Obnovit</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Export CSV…</translation>
    </message>
    <message>
        <source>An SQLite file, or pgsql:host=...;dbname=...</source>
        <translation>Soubor SQLite nebo pgsql:host=...;dbname=...</translation>
    </message>
    <message>
        <source>Open &amp;file...</source>
        <translation>Otevřít &amp;soubor…</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otevřít</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;Databáze</translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation>&amp;Uživatel</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Heslo</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Tabulka</translation>
    </message>
    <message>
        <source>Inbox: %1 on the web server, beside the page; it asks for the inbox password.</source>
        <translation>Schránka: %1 na webovém serveru vedle stránky; žádá heslo schránky.</translation>
    </message>
    <message>
        <source>Cannot read the table %1. %2</source>
        <translation>Tabulku %1 nelze přečíst. %2</translation>
    </message>
    <message>
        <source>The rows cannot be counted</source>
        <translation>Řádky nelze spočítat</translation>
    </message>
    <message>
        <source>1 submission</source>
        <translation>Odeslání: 1</translation>
    </message>
    <message>
        <source>%1 submissions</source>
        <translation>Odeslání: %1</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Soubor „%1“ nelze vytvořit. %2</translation>
    </message>
    <message>
        <source>Submissions – Tarvel</source>
        <translation>Odeslané formuláře – Tarvel</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Zavřít</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>tarvel::TextsDialog</name>
    <message>
        <source>Texts  Tarvel</source>
        <translation>Texty  Tarvel</translation>
    </message>
    <message>
        <source>The texts the modern page shows its visitors. An empty input takes the text of the page language (%1), shown in grey. {caption} stands for a field&apos;s caption.</source>
        <translation>Texty, které moderní stránka ukazuje návštěvníkům. Prázdné pole použije text jazyka stránky (%1), zobrazený šedě. {caption} zastupuje popisek pole.</translation>
    </message>
</context>
</TS>
