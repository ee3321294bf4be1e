/*
 * Holds the page's built-in texts in six languages and settles which text a page shows. A language
 * tag leads to a catalogue index, that index and a PageText value lead to a text, and an entry in
 * the settings' texts map goes before the catalogue's. The text comes out with its placeholders
 * still in it; filledIn then puts the values in, under the key the text belongs to. The tables are
 * tied together by position: a PageText value is the index into pageTextKeys and into each
 * catalogue, and a language has the same index in builtInLanguages and in catalogues.
 */
#include "pagetexts.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

using Catalogue = QStringView[pageTextCount];

// One catalogue per built-in language, each text at its key's position. A site speaks to its
// visitors formally; the quotes around a caption are the language's own.
// clang-format off
constexpr Catalogue english = {
    u"Submit",
    u"Cancel",
    u"(required)",
    u"There is a problem",
    u"Check the entry in «{caption}».",
    u"Thank you",
    u"This form has expired or was sent from another page, so nothing was accepted. Check your entries and send the form again.",
    u"Your entry was too large to be sent. Please shorten it and send the form again.",
    u"Your submission could not be saved. Please try again.",
    u"Your submission could not be sent. Please try again.",
    u"Fill in «{caption}».",
    u"Enter a whole number in «{caption}».",
    u"Enter a number in «{caption}».",
    u"Enter a web address in «{caption}».",
    u"Enter an e-mail address in «{caption}».",
    u"Enter a phone number in «{caption}».",
    u"Enter an IP address in «{caption}».",
    u"Enter the expected value in «{caption}».",
    u"Tick «{caption}».",
    u"Enter a password in «{caption}» and the same again to confirm it.",
    u"Shorten the entry in «{caption}».",
    u"Choose one of the options in «{caption}».",
    u"Enter a real date in «{caption}».",
    u"Enter a value from {min} to {max} in «{caption}».",
    u"The file in «{caption}» is too large. Choose one of at most {max}.",
    u"The file in «{caption}» is too large for this server. Choose a smaller one.",
    u"The file in «{caption}» is not of a type this form accepts. Choose another one.",
    u"Choose the file for «{caption}» again.",
    u"Thank you: ",
    u"Error: ",
    u"Error:",
    u"The form was not sent",
    u"The form could not be accepted. Check your entries and send the form again.",
    u"This form cannot be used right now. Please try again later.",
    u"These entries were received:",
    u"yes",
    u"no",
    u"Continue",
    u"Confirm {caption}",
    u"Leave this field empty",
    u"{form}: a new submission",
    u"(not sent)",
    u"Choose one",
    u"A file of the type {types}, of at most {max}.",
    u"Any file of at most {max}.",
    u"Inbox: ",
    u"The inbox cannot be used right now. Please try again later.",
    u"The submissions cannot be read right now. Please try again later.",
    u"Back to the inbox",
    u"Password",
    u"Log in",
    u"The login form had expired. Please log in again.",
    u"Too many failed logins. Please try again in {count} minutes.",
    u"The password is not right.",
    u"Please log in first.",
    u"The request had expired. Please try again from the inbox.",
    u"Log out",
    u"Submitted (UTC)",
    u"There is no such submission.",
    u"All submissions",
    u"Submitted {time} UTC, {age}",
    u"Delete this submission? This cannot be undone.",
    u"Delete",
    u"Keep it",
    u"Delete this submission",
    u"{count} submission, page {page} of {pages}.|{count} submissions, page {page} of {pages}.",
    u"Download all as CSV",
    u"No submissions here.",
    u"Newer submissions",
    u"Older submissions",
    u"Pages",
    u"(kept as a hash)",
    u"just now",
    u"{count} minute ago|{count} minutes ago",
    u"{count} hour ago|{count} hours ago",
    u"{count} day ago|{count} days ago",
    u"{count} month ago|{count} months ago",
    u"{count} year ago|{count} years ago",
};

// Where a text depends on a number, its forms stand in one string, separated by "|". Czech has
// three, for 1, for 2 to 4 and for the rest: 1 formulář, 3 formuláře, 5 formulářů. After "před"
// the second and third forms are alike ("před 3 dny", "před 5 dny") and both are still written, so
// that a form's position keeps its meaning. No function here splits the forms: catalogueText hands
// them out as one string.
constexpr Catalogue czech = {
    u"Odeslat",
    u"Zrušit",
    u"(povinné)",
    u"Ve formuláři je chyba",
    u"Zkontrolujte pole „{caption}“.",
    u"Děkujeme",
    u"Platnost formuláře vypršela nebo byl odeslán z jiné stránky, proto nebylo nic přijato. Zkontrolujte své údaje a odešlete formulář znovu.",
    u"Vaše údaje byly pro odeslání příliš velké. Zkraťte je prosím a odešlete formulář znovu.",
    u"Váš formulář se nepodařilo uložit. Zkuste to prosím znovu.",
    u"Váš formulář se nepodařilo odeslat. Zkuste to prosím znovu.",
    u"Vyplňte pole „{caption}“.",
    u"Do pole „{caption}“ zadejte celé číslo.",
    u"Do pole „{caption}“ zadejte číslo.",
    u"Do pole „{caption}“ zadejte webovou adresu.",
    u"Do pole „{caption}“ zadejte e-mailovou adresu.",
    u"Do pole „{caption}“ zadejte telefonní číslo.",
    u"Do pole „{caption}“ zadejte IP adresu.",
    u"Do pole „{caption}“ zadejte očekávanou hodnotu.",
    u"Zaškrtněte „{caption}“.",
    u"Do pole „{caption}“ zadejte heslo a pro potvrzení ho zadejte ještě jednou.",
    u"Zkraťte text v poli „{caption}“.",
    u"V poli „{caption}“ vyberte jednu z nabízených možností.",
    u"Do pole „{caption}“ zadejte platné datum.",
    u"Do pole „{caption}“ zadejte hodnotu od {min} do {max}.",
    u"Soubor v poli „{caption}“ je příliš velký. Vyberte soubor o velikosti nejvýše {max}.",
    u"Soubor v poli „{caption}“ je pro tento server příliš velký. Vyberte menší soubor.",
    u"Soubor v poli „{caption}“ není povoleného typu. Vyberte jiný soubor.",
    u"Vyberte soubor pro pole „{caption}“ znovu.",
    u"Děkujeme: ",
    u"Chyba: ",
    u"Chyba:",
    u"Formulář nebyl odeslán",
    u"Formulář nemohl být přijat. Zkontrolujte své údaje a odešlete formulář znovu.",
    u"Tento formulář teď nelze použít. Zkuste to prosím později.",
    u"Přijali jsme tyto údaje:",
    u"ano",
    u"ne",
    u"Pokračovat",
    u"{caption} (potvrzení)",
    u"Toto pole nevyplňujte",
    u"{form}: nový vyplněný formulář",
    u"(neodesláno)",
    u"Vyberte možnost",
    u"Soubor typu {types} o velikosti nejvýše {max}.",
    u"Libovolný soubor o velikosti nejvýše {max}.",
    u"Doručené: ",
    u"Doručené teď nelze použít. Zkuste to prosím později.",
    u"Odeslané formuláře teď nelze načíst. Zkuste to prosím později.",
    u"Zpět na doručené",
    u"Heslo",
    u"Přihlásit se",
    u"Přihlašovací formulář vypršel. Přihlaste se prosím znovu.",
    u"Příliš mnoho neúspěšných přihlášení. Zkuste to prosím znovu za {count} minutu.|Příliš mnoho neúspěšných přihlášení. Zkuste to prosím znovu za {count} minuty.|Příliš mnoho neúspěšných přihlášení. Zkuste to prosím znovu za {count} minut.",
    u"Heslo není správné.",
    u"Nejprve se prosím přihlaste.",
    u"Požadavek vypršel. Zkuste to prosím znovu z doručených.",
    u"Odhlásit se",
    u"Odesláno (UTC)",
    u"Takový formulář tu není.",
    u"Všechny formuláře",
    u"Odesláno {time} UTC, {age}",
    u"Smazat tento formulář? Smazání nelze vrátit.",
    u"Smazat",
    u"Ponechat",
    u"Smazat tento formulář",
    u"{count} formulář, strana {page} z {pages}.|{count} formuláře, strana {page} z {pages}.|{count} formulářů, strana {page} z {pages}.",
    u"Stáhnout vše jako CSV",
    u"Nejsou tu žádné formuláře.",
    u"Novější formuláře",
    u"Starší formuláře",
    u"Strany",
    u"(uloženo jako otisk)",
    u"právě teď",
    u"před {count} minutou|před {count} minutami|před {count} minutami",
    u"před {count} hodinou|před {count} hodinami|před {count} hodinami",
    u"před {count} dnem|před {count} dny|před {count} dny",
    u"před {count} měsícem|před {count} měsíci|před {count} měsíci",
    u"před {count} rokem|před {count} lety|před {count} lety",
};

// Two forms for a number here, for 1 and for the rest: "vor 1 Tag", "vor 3 Tagen". An entry left
// out of a catalogue still compiles, since an array accepts fewer initialisers than it has places:
// each later text moves up to the wrong key and the last place holds an empty view. A forgotten
// comma does the same, because neighbouring string literals are joined. One entry too many is a
// compile error.
constexpr Catalogue german = {
    u"Absenden",
    u"Abbrechen",
    u"(Pflichtfeld)",
    u"Bitte prüfen Sie Ihre Eingaben",
    u"Bitte prüfen Sie Ihre Eingabe in „{caption}“.",
    u"Vielen Dank",
    u"Dieses Formular ist abgelaufen oder wurde von einer anderen Seite gesendet, daher wurde nichts angenommen. Bitte prüfen Sie Ihre Eingaben und senden Sie das Formular erneut.",
    u"Ihre Eingabe war zu groß, um gesendet zu werden. Bitte kürzen Sie sie und senden Sie das Formular erneut.",
    u"Ihre Angaben konnten nicht gespeichert werden. Bitte versuchen Sie es erneut.",
    u"Ihre Angaben konnten nicht gesendet werden. Bitte versuchen Sie es erneut.",
    u"Bitte füllen Sie „{caption}“ aus.",
    u"Bitte geben Sie in „{caption}“ eine ganze Zahl ein.",
    u"Bitte geben Sie in „{caption}“ eine Zahl ein.",
    u"Bitte geben Sie in „{caption}“ eine Webadresse ein.",
    u"Bitte geben Sie in „{caption}“ eine E-Mail-Adresse ein.",
    u"Bitte geben Sie in „{caption}“ eine Telefonnummer ein.",
    u"Bitte geben Sie in „{caption}“ eine IP-Adresse ein.",
    u"Bitte geben Sie in „{caption}“ den erwarteten Wert ein.",
    u"Bitte kreuzen Sie „{caption}“ an.",
    u"Bitte geben Sie in „{caption}“ ein Passwort ein und wiederholen Sie es zur Bestätigung.",
    u"Bitte kürzen Sie Ihre Eingabe in „{caption}“.",
    u"Bitte wählen Sie in „{caption}“ eine der angebotenen Möglichkeiten.",
    u"Bitte geben Sie in „{caption}“ ein gültiges Datum ein.",
    u"Bitte geben Sie in „{caption}“ einen Wert von {min} bis {max} ein.",
    u"Die Datei in „{caption}“ ist zu groß. Bitte wählen Sie eine Datei mit höchstens {max}.",
    u"Die Datei in „{caption}“ ist für diesen Server zu groß. Bitte wählen Sie eine kleinere Datei.",
    u"Die Datei in „{caption}“ hat keinen zulässigen Typ. Bitte wählen Sie eine andere Datei.",
    u"Bitte wählen Sie die Datei für „{caption}“ erneut aus.",
    u"Vielen Dank: ",
    u"Fehler: ",
    u"Fehler:",
    u"Das Formular wurde nicht gesendet",
    u"Das Formular konnte nicht angenommen werden. Bitte prüfen Sie Ihre Eingaben und senden Sie das Formular erneut.",
    u"Dieses Formular kann gerade nicht verwendet werden. Bitte versuchen Sie es später erneut.",
    u"Folgende Angaben sind eingegangen:",
    u"ja",
    u"nein",
    u"Weiter",
    u"{caption} (Bestätigung)",
    u"Dieses Feld bitte leer lassen",
    u"{form}: eine neue Einsendung",
    u"(nicht gesendet)",
    u"Bitte auswählen",
    u"Eine Datei vom Typ {types}, höchstens {max}.",
    u"Eine beliebige Datei, höchstens {max}.",
    u"Posteingang: ",
    u"Der Posteingang kann gerade nicht verwendet werden. Bitte versuchen Sie es später erneut.",
    u"Die Einsendungen können gerade nicht gelesen werden. Bitte versuchen Sie es später erneut.",
    u"Zurück zum Posteingang",
    u"Passwort",
    u"Anmelden",
    u"Das Anmeldeformular ist abgelaufen. Bitte melden Sie sich erneut an.",
    u"Zu viele fehlgeschlagene Anmeldungen. Bitte versuchen Sie es in {count} Minute erneut.|Zu viele fehlgeschlagene Anmeldungen. Bitte versuchen Sie es in {count} Minuten erneut.",
    u"Das Passwort ist nicht richtig.",
    u"Bitte melden Sie sich zuerst an.",
    u"Die Anfrage ist abgelaufen. Bitte versuchen Sie es vom Posteingang aus erneut.",
    u"Abmelden",
    u"Eingegangen (UTC)",
    u"Diese Einsendung gibt es nicht.",
    u"Alle Einsendungen",
    u"Eingegangen {time} UTC, {age}",
    u"Diese Einsendung löschen? Das kann nicht rückgängig gemacht werden.",
    u"Löschen",
    u"Behalten",
    u"Diese Einsendung löschen",
    u"{count} Einsendung, Seite {page} von {pages}.|{count} Einsendungen, Seite {page} von {pages}.",
    u"Alle als CSV herunterladen",
    u"Hier sind keine Einsendungen.",
    u"Neuere Einsendungen",
    u"Ältere Einsendungen",
    u"Seiten",
    u"(als Hash gespeichert)",
    u"gerade eben",
    u"vor {count} Minute|vor {count} Minuten",
    u"vor {count} Stunde|vor {count} Stunden",
    u"vor {count} Tag|vor {count} Tagen",
    u"vor {count} Monat|vor {count} Monaten",
    u"vor {count} Jahr|vor {count} Jahren",
};

// French puts a no-break space inside its guillemets and before a colon.
constexpr Catalogue french = {
    u"Envoyer",
    u"Annuler",
    u"(obligatoire)",
    u"Veuillez vérifier vos saisies",
    u"Veuillez vérifier le champ «\u00A0{caption}\u00A0».",
    u"Merci",
    u"Ce formulaire a expiré ou a été envoyé depuis une autre page\u00A0; rien n’a donc été accepté. Vérifiez vos saisies et envoyez de nouveau le formulaire.",
    u"Votre saisie était trop volumineuse pour être envoyée. Veuillez la raccourcir et envoyer de nouveau le formulaire.",
    u"Votre envoi n’a pas pu être enregistré. Veuillez réessayer.",
    u"Votre envoi n’a pas pu être transmis. Veuillez réessayer.",
    u"Veuillez remplir le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir un nombre entier dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir un nombre dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir une adresse web dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir une adresse e-mail dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir un numéro de téléphone dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir une adresse IP dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir la valeur attendue dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez cocher «\u00A0{caption}\u00A0».",
    u"Veuillez saisir un mot de passe dans le champ «\u00A0{caption}\u00A0» et le saisir une seconde fois pour le confirmer.",
    u"Veuillez raccourcir le texte du champ «\u00A0{caption}\u00A0».",
    u"Veuillez choisir l’une des options proposées dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir une date valide dans le champ «\u00A0{caption}\u00A0».",
    u"Veuillez saisir une valeur comprise entre {min} et {max} dans le champ «\u00A0{caption}\u00A0».",
    u"Le fichier du champ «\u00A0{caption}\u00A0» est trop volumineux. Veuillez choisir un fichier de {max} au plus.",
    u"Le fichier du champ «\u00A0{caption}\u00A0» est trop volumineux pour ce serveur. Veuillez choisir un fichier plus petit.",
    u"Le type du fichier du champ «\u00A0{caption}\u00A0» n’est pas accepté. Veuillez choisir un autre fichier.",
    u"Veuillez choisir de nouveau le fichier du champ «\u00A0{caption}\u00A0».",
    u"Merci\u00A0: ",
    u"Erreur\u00A0: ",
    u"Erreur\u00A0:",
    u"Le formulaire n’a pas été envoyé",
    u"Le formulaire n’a pas pu être accepté. Vérifiez vos saisies et envoyez de nouveau le formulaire.",
    u"Ce formulaire ne peut pas être utilisé pour le moment. Veuillez réessayer plus tard.",
    u"Nous avons bien reçu les informations suivantes\u00A0:",
    u"oui",
    u"non",
    u"Continuer",
    u"{caption} (confirmation)",
    u"Laissez ce champ vide",
    u"{form}\u00A0: un nouvel envoi",
    u"(non transmis)",
    u"Choisissez une option",
    u"Un fichier de type {types}, de {max} au plus.",
    u"Tout fichier de {max} au plus.",
    u"Boîte de réception\u00A0: ",
    u"La boîte de réception ne peut pas être utilisée pour le moment. Veuillez réessayer plus tard.",
    u"Les envois ne peuvent pas être lus pour le moment. Veuillez réessayer plus tard.",
    u"Retour à la boîte de réception",
    u"Mot de passe",
    u"Se connecter",
    u"Le formulaire de connexion a expiré. Veuillez vous reconnecter.",
    u"Trop de connexions échouées. Veuillez réessayer dans {count}\u00A0minute.|Trop de connexions échouées. Veuillez réessayer dans {count}\u00A0minutes.",
    u"Le mot de passe n’est pas correct.",
    u"Veuillez d’abord vous connecter.",
    u"La demande a expiré. Veuillez réessayer depuis la boîte de réception.",
    u"Se déconnecter",
    u"Reçu (UTC)",
    u"Cet envoi n’existe pas.",
    u"Tous les envois",
    u"Reçu le {time} UTC, {age}",
    u"Supprimer cet envoi\u00A0? Cette action est définitive.",
    u"Supprimer",
    u"Le garder",
    u"Supprimer cet envoi",
    u"{count} envoi, page {page} sur {pages}.|{count} envois, page {page} sur {pages}.",
    u"Tout télécharger en CSV",
    u"Aucun envoi ici.",
    u"Envois plus récents",
    u"Envois plus anciens",
    u"Pages",
    u"(conservé sous forme de hachage)",
    u"à l’instant",
    u"il y a {count}\u00A0minute|il y a {count}\u00A0minutes",
    u"il y a {count}\u00A0heure|il y a {count}\u00A0heures",
    u"il y a {count}\u00A0jour|il y a {count}\u00A0jours",
    u"il y a {count}\u00A0mois|il y a {count}\u00A0mois",
    u"il y a {count}\u00A0an|il y a {count}\u00A0ans",
};

// The blank at the end of texts such as "Gracias: " belongs to them, and nothing here trims or
// adds it. "Error: " and "Error:" are two entries under two keys, although they differ by that
// blank alone, so neither can be dropped as a duplicate. The guillemets have no space inside,
// unlike the French ones.
constexpr Catalogue spanish = {
    u"Enviar",
    u"Cancelar",
    u"(obligatorio)",
    u"Revise los datos del formulario",
    u"Revise el campo «{caption}».",
    u"Gracias",
    u"Este formulario ha caducado o se envió desde otra página, por lo que no se aceptó nada. Revise sus datos y vuelva a enviar el formulario.",
    u"Los datos eran demasiado grandes para enviarlos. Acórtelos y vuelva a enviar el formulario.",
    u"No se ha podido guardar su envío. Inténtelo de nuevo.",
    u"No se ha podido enviar su formulario. Inténtelo de nuevo.",
    u"Rellene el campo «{caption}».",
    u"Introduzca un número entero en el campo «{caption}».",
    u"Introduzca un número en el campo «{caption}».",
    u"Introduzca una dirección web en el campo «{caption}».",
    u"Introduzca una dirección de correo electrónico en el campo «{caption}».",
    u"Introduzca un número de teléfono en el campo «{caption}».",
    u"Introduzca una dirección IP en el campo «{caption}».",
    u"Introduzca el valor esperado en el campo «{caption}».",
    u"Marque «{caption}».",
    u"Introduzca una contraseña en el campo «{caption}» y repítala para confirmarla.",
    u"Acorte el texto del campo «{caption}».",
    u"Elija una de las opciones del campo «{caption}».",
    u"Introduzca una fecha válida en el campo «{caption}».",
    u"Introduzca un valor entre {min} y {max} en el campo «{caption}».",
    u"El archivo del campo «{caption}» es demasiado grande. Elija uno de {max} como máximo.",
    u"El archivo del campo «{caption}» es demasiado grande para este servidor. Elija uno más pequeño.",
    u"El tipo del archivo del campo «{caption}» no se admite. Elija otro archivo.",
    u"Vuelva a elegir el archivo del campo «{caption}».",
    u"Gracias: ",
    u"Error: ",
    u"Error:",
    u"No se ha enviado el formulario",
    u"No se ha podido aceptar el formulario. Revise sus datos y vuelva a enviarlo.",
    u"Este formulario no se puede usar en este momento. Inténtelo de nuevo más tarde.",
    u"Hemos recibido estos datos:",
    u"sí",
    u"no",
    u"Continuar",
    u"{caption} (confirmación)",
    u"Deje este campo vacío",
    u"{form}: un nuevo envío",
    u"(no enviado)",
    u"Elija una opción",
    u"Un archivo de tipo {types}, de {max} como máximo.",
    u"Cualquier archivo de {max} como máximo.",
    u"Bandeja de entrada: ",
    u"La bandeja de entrada no se puede usar en este momento. Inténtelo de nuevo más tarde.",
    u"Los envíos no se pueden leer en este momento. Inténtelo de nuevo más tarde.",
    u"Volver a la bandeja de entrada",
    u"Contraseña",
    u"Iniciar sesión",
    u"El formulario de inicio de sesión ha caducado. Vuelva a iniciar sesión.",
    u"Demasiados inicios de sesión fallidos. Inténtelo de nuevo dentro de {count} minuto.|Demasiados inicios de sesión fallidos. Inténtelo de nuevo dentro de {count} minutos.",
    u"La contraseña no es correcta.",
    u"Inicie sesión primero.",
    u"La solicitud ha caducado. Inténtelo de nuevo desde la bandeja de entrada.",
    u"Cerrar sesión",
    u"Recibido (UTC)",
    u"Ese envío no existe.",
    u"Todos los envíos",
    u"Recibido el {time} UTC, {age}",
    u"¿Eliminar este envío? No se puede deshacer.",
    u"Eliminar",
    u"Conservarlo",
    u"Eliminar este envío",
    u"{count} envío, página {page} de {pages}.|{count} envíos, página {page} de {pages}.",
    u"Descargar todo como CSV",
    u"No hay envíos.",
    u"Envíos más recientes",
    u"Envíos más antiguos",
    u"Páginas",
    u"(guardada como hash)",
    u"ahora mismo",
    u"hace {count} minuto|hace {count} minutos",
    u"hace {count} hora|hace {count} horas",
    u"hace {count} día|hace {count} días",
    u"hace {count} mes|hace {count} meses",
    u"hace {count} año|hace {count} años",
};

// Three forms for a number, as in Czech: 1 zgłoszenie, 3 zgłoszenia, 5 zgłoszeń. But in Polish the
// second form returns for 22 to 24, where Czech stays with the third, so one rule for choosing the
// form does not fit both languages. The closing quotation mark differs as well: ” here, “ in Czech
// and German.
constexpr Catalogue polish = {
    u"Wyślij",
    u"Anuluj",
    u"(wymagane)",
    u"Proszę poprawić formularz",
    u"Proszę sprawdzić pole „{caption}”.",
    u"Dziękujemy",
    u"Ten formularz wygasł lub został wysłany z innej strony, dlatego nic nie zostało przyjęte. Proszę sprawdzić wprowadzone dane i ponownie wysłać formularz.",
    u"Wprowadzone dane były zbyt duże, aby je wysłać. Proszę je skrócić i ponownie wysłać formularz.",
    u"Nie udało się zapisać formularza. Proszę spróbować ponownie.",
    u"Nie udało się wysłać formularza. Proszę spróbować ponownie.",
    u"Proszę wypełnić pole „{caption}”.",
    u"Proszę wpisać liczbę całkowitą w polu „{caption}”.",
    u"Proszę wpisać liczbę w polu „{caption}”.",
    u"Proszę wpisać adres strony internetowej w polu „{caption}”.",
    u"Proszę wpisać adres e-mail w polu „{caption}”.",
    u"Proszę wpisać numer telefonu w polu „{caption}”.",
    u"Proszę wpisać adres IP w polu „{caption}”.",
    u"Proszę wpisać oczekiwaną wartość w polu „{caption}”.",
    u"Proszę zaznaczyć „{caption}”.",
    u"Proszę wpisać hasło w polu „{caption}” i powtórzyć je dla potwierdzenia.",
    u"Proszę skrócić tekst w polu „{caption}”.",
    u"Proszę wybrać jedną z dostępnych opcji w polu „{caption}”.",
    u"Proszę wpisać prawidłową datę w polu „{caption}”.",
    u"Proszę wpisać wartość od {min} do {max} w polu „{caption}”.",
    u"Plik w polu „{caption}” jest za duży. Proszę wybrać plik o rozmiarze najwyżej {max}.",
    u"Plik w polu „{caption}” jest za duży dla tego serwera. Proszę wybrać mniejszy plik.",
    u"Typ pliku w polu „{caption}” nie jest akceptowany. Proszę wybrać inny plik.",
    u"Proszę ponownie wybrać plik dla pola „{caption}”.",
    u"Dziękujemy: ",
    u"Błąd: ",
    u"Błąd:",
    u"Formularz nie został wysłany",
    u"Nie można było przyjąć formularza. Proszę sprawdzić wprowadzone dane i ponownie wysłać formularz.",
    u"Z tego formularza nie można teraz skorzystać. Proszę spróbować później.",
    u"Otrzymaliśmy następujące dane:",
    u"tak",
    u"nie",
    u"Dalej",
    u"{caption} (potwierdzenie)",
    u"Proszę nie wypełniać tego pola",
    u"{form}: nowe zgłoszenie",
    u"(nie wysłano)",
    u"Wybierz opcję",
    u"Plik typu {types}, najwyżej {max}.",
    u"Dowolny plik, najwyżej {max}.",
    u"Skrzynka: ",
    u"Skrzynki nie można teraz użyć. Proszę spróbować później.",
    u"Nie można teraz odczytać zgłoszeń. Proszę spróbować później.",
    u"Wróć do skrzynki",
    u"Hasło",
    u"Zaloguj się",
    u"Formularz logowania wygasł. Proszę zalogować się ponownie.",
    u"Zbyt wiele nieudanych logowań. Proszę spróbować ponownie za {count} minutę.|Zbyt wiele nieudanych logowań. Proszę spróbować ponownie za {count} minuty.|Zbyt wiele nieudanych logowań. Proszę spróbować ponownie za {count} minut.",
    u"Hasło jest nieprawidłowe.",
    u"Proszę najpierw się zalogować.",
    u"Żądanie wygasło. Proszę spróbować ponownie ze skrzynki.",
    u"Wyloguj się",
    u"Wysłano (UTC)",
    u"Nie ma takiego zgłoszenia.",
    u"Wszystkie zgłoszenia",
    u"Wysłano {time} UTC, {age}",
    u"Usunąć to zgłoszenie? Tego nie można cofnąć.",
    u"Usuń",
    u"Zachowaj",
    u"Usuń to zgłoszenie",
    u"{count} zgłoszenie, strona {page} z {pages}.|{count} zgłoszenia, strona {page} z {pages}.|{count} zgłoszeń, strona {page} z {pages}.",
    u"Pobierz wszystko jako CSV",
    u"Nie ma tu żadnych zgłoszeń.",
    u"Nowsze zgłoszenia",
    u"Starsze zgłoszenia",
    u"Strony",
    u"(zapisane jako skrót)",
    u"przed chwilą",
    u"{count} minutę temu|{count} minuty temu|{count} minut temu",
    u"{count} godzinę temu|{count} godziny temu|{count} godzin temu",
    u"{count} dzień temu|{count} dni temu|{count} dni temu",
    u"{count} miesiąc temu|{count} miesiące temu|{count} miesięcy temu",
    u"{count} rok temu|{count} lata temu|{count} lat temu",
};
// clang-format on

// In the order of builtInLanguages.
constexpr const Catalogue *catalogues[] = {&english, &czech, &german, &french, &spanish, &polish};
// catalogueOf returns a position in builtInLanguages, and catalogueText uses such a position in
// catalogues, so a new language needs an entry in both. The check compares the lengths alone: two
// languages swapped in one of the lists still compile, and their pages would then show each
// other's texts.
static_assert(std::size(catalogues) == std::size(builtInLanguages));

// Ties a placeholder as it is written in a text to its flag in a key's mask. filledIn,
// misplacedPlaceholders and placeholdersOf all walk the table of these, so a name that is not in
// it is ordinary text to them: {count}, {page}, {pages}, {time} and {age} are neither replaced nor
// reported.
struct PlaceholderName
{
    // Braces included: filledIn compares from the opening brace on and then skips the length of
    // the whole name.
    QStringView name;
    // A flag, tested with & against the placeholders mask of a key in pageTextKeys.
    PagePlaceholder placeholder;
};
// This is also the order in which misplacedPlaceholders and placeholdersOf list the names. For
// filledIn the order does not matter: each name ends with its closing brace, so none is the
// beginning of another and at most one can match at a given place.
constexpr PlaceholderName placeholderNames[] = {
    {u"{caption}", CaptionPlaceholder},
    {u"{min}", MinPlaceholder},
    {u"{max}", MaxPlaceholder},
    {u"{form}", FormPlaceholder},
    {u"{types}", TypesPlaceholder},
};

// Takes a single placeholder, not a mask of several. The view it returns points at text the caller
// holds and is good while that text lives; filledIn copies it into its result at once.
QStringView valueOf(PagePlaceholder placeholder, const PlaceholderValues &values)
{
    // Each placeholder has its own case and there is no default, so a compiler can warn when one
    // is added without a case here.
    switch (placeholder) {
    case CaptionPlaceholder:
        return values.caption;
    case MinPlaceholder:
        return values.min;
    case MaxPlaceholder:
        return values.max;
    case FormPlaceholder:
        return values.form;
    case TypesPlaceholder: // filled in as the page runs
        break;
    case NoPlaceholder:
        break;
    }
    // Appending this empty view adds nothing, so for a key that takes {types} the name vanishes
    // from what filledIn returns. A text that still needs its {types} afterwards therefore cannot
    // go through filledIn.
    return {};
}

} // namespace

// Compares the name with those in pageTextKeys one by one, the case of the letters included. An
// unknown name comes back as nullopt and not as some default key, so the caller can tell a wrong
// name from a right one and decides what becomes of it.
std::optional<PageText> pageTextNamed(QStringView name)
{
    for (std::size_t i = 0; i < pageTextCount; ++i) {
        // The index turns straight into the key. This holds as long as pageTextKeys lists the
        // names in the order of the PageText values, counted from 0 without gaps.
        if (pageTextKeys[i].name == name)
            return PageText(i);
    }
    return std::nullopt;
}

// Joins the names in the order of pageTextKeys, with a comma and a blank between two names and
// nothing after the last. The string is built anew on each call.
QString pageTextNameList()
{
    QStringList names;
    for (const PageTextKey &key : pageTextKeys)
        names.append(key.name);
    return names.join(u", "_s);
}

// Looks a language up by the part of its tag before the first hyphen, so that "de-AT" finds the
// same catalogue as "de". The result is always a valid index: a language without a catalogue, such
// as "pt-BR", gives 0, which is English, and a caller cannot tell this fallback from a real match
// by the number.
qsizetype catalogueOf(QStringView language)
{
    // Without a hyphen indexOf gives -1, and left() returns the whole view for a negative length,
    // so "fr" stays "fr". In "es-MX" the hyphen is at 2 and the first two characters remain. An
    // underscore does not separate here: "es_MX" is compared whole.
    const QStringView primary = language.left(language.indexOf(u'-'));
    for (qsizetype i = 0; i < qsizetype(std::size(builtInLanguages)); ++i) {
        // The case does not count ("DE" is "de"), but the whole part has to be equal: "den" is not
        // taken for "de".
        if (primary.compare(builtInLanguages[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// Asks Qt's locale data with the full tag and not just its first part, because regions differ:
// "es" has a decimal comma, "es-MX" a point. It does not depend on the catalogues either: "pt"
// gets its comma although its built-in texts fall back to English.
QString decimalPointOf(const QString &language)
{
    const QLocale locale(language);
    // QLocale turns a name it cannot make out into the C locale, and the sign is then a full stop.
    return locale.language() == QLocale::C ? u"."_s : locale.decimalPoint();
}

// Looks a text up by the index of its language. The view points into a string literal, which lasts
// as long as the program, so a caller may keep it without a copy. The language index is checked
// and the key is not: text has to be one of the pageTextCount keys, since it is used as an array
// index directly.
QStringView catalogueText(qsizetype catalogue, PageText text)
{
    // With six catalogues 0 to 5 are valid; -1 or 6 gives the English text, the same fallback as
    // in catalogueOf.
    if (catalogue < 0 || catalogue >= qsizetype(std::size(catalogues)))
        catalogue = 0;
    // The entries are pointers to whole arrays, so the pointer is followed first and the text
    // picked then. Without the parentheses the index would apply to the pointer and step over
    // entire catalogues.
    return (*catalogues[catalogue])[std::size_t(text)];
}

// Chooses the text of a key: the author's own if there is one, or else the built-in one for the
// page's language. Placeholders and "|" forms are still in it. To put values in, pass the result
// on to filledIn together with the same key, which decides what is replaced.
QString pageText(const PageSettings &settings, PageText text)
{
    const auto own = settings.texts.constFind(pageTextName(text));
    // Being in the map is what counts, not having content: an own text that is empty is returned
    // as it is, without going back to the catalogue. To get the built-in text again, the entry has
    // to be removed from the map.
    if (own != settings.texts.constEnd())
        return *own;
    return catalogueText(settings.language, text).toString();
}

// Copies the text piece by piece and puts in a value wherever a placeholder the key takes begins;
// i is the first character not dealt with yet, open the next brace. With min 1, max 10 and caption
// Age, and a key that takes all three, "Enter a value from {min} to {max} in «{caption}»." becomes
// "Enter a value from 1 to 10 in «Age».". A placeholder the key does not take stays as written.
// The values go in unchanged, so any escaping the target needs is not done here.
QString filledIn(QString text, PageText key, const PlaceholderValues &values)
{
    const std::uint8_t taken = pageTextKeys[std::size_t(key)].placeholders;
    // A key without placeholders returns its text untouched even when "{caption}" stands in it,
    // and a text without a brace has nothing to replace.
    if (taken == NoPlaceholder || !text.contains(u'{'))
        return text;
    // One pass from left to right, so that a value holding "{max}" stays as it is.
    const QStringView from(text);
    QString out;
    // A first estimate of the size, not a limit: the string grows when the caption occurs twice or
    // the other values are longer than their names.
    out.reserve(text.size() + values.caption.size());
    qsizetype i = 0;
    // The search runs over the template and not over the output. In "{caption}: {max}" open is 0
    // first and i becomes 9, then open is 11 and i becomes 16. With the caption "{max}" and max 10
    // the result is "{max}: 10", while replacing one name after the other could turn both into 10.
    for (qsizetype open = from.indexOf(u'{'); open >= 0; open = from.indexOf(u'{', i)) {
        out += from.sliced(i, open - i);
        // Moving past the brace alone keeps the loop going forward when no name matches, and lets
        // the very next character open a placeholder. In "{{min}" with min 5 the first brace
        // stays, the second is tried at position 1, and the result is "{5".
        i = open + 1;
        // The brace is written as ordinary text first and taken back by chop(1) if a name matches
        // after all, so the case without a match needs no handling of its own.
        out += u'{';
        for (const PlaceholderName &p : placeholderNames) {
            // Both have to hold: the key takes this placeholder, and its full name stands here,
            // with the closing brace and in the same case. "{Min}" and an unclosed "{min"
            // therefore remain in the text.
            if ((taken & p.placeholder) && from.sliced(open).startsWith(p.name)) {
                out.chop(1);
                out += valueOf(p.placeholder, values);
                // Continues behind the name: for "{min}" at position 19, i becomes 24.
                i = open + p.name.size();
                break;
            }
        }
    }
    // Adds what follows the last name or brace. When the text ends with a placeholder, i equals
    // its length and sliced gives an empty view, which is within its allowed range.
    out += from.sliced(i);
    return out;
}

// Chooses the message for a failed check in three steps: the author's text for this check, the
// author's general FieldError text, and last the built-in text for the check. The key returned
// beside the text says which key the text belongs to. Both have to go to filledIn together,
// because the key's mask decides which placeholders are replaced.
FieldErrorSource fieldErrorSource(const PageSettings &settings, PageText check)
{
    const auto own = settings.texts.constFind(pageTextName(check));
    // As in pageText, an entry counts by being there, even when it is empty.
    if (own != settings.texts.constEnd())
        return {*own, check};
    // The author's general text goes before the built-in text for the check, so an author who sets
    // FieldError alone sees it for each check that has no text of its own. The key returned is
    // then FieldError and not check: a "{min}" in that text is replaced just when FieldError takes
    // it, whatever the check takes.
    const auto general = settings.texts.constFind(pageTextName(PageText::FieldError));
    if (general != settings.texts.constEnd())
        return {*general, PageText::FieldError};
    // The built-in FieldError text is not used for another check, since the built-in text for the
    // check says more exactly what is wrong.
    return {catalogueText(settings.language, check).toString(), check};
}

// Finds the placeholders that a text uses although its key does not take them, which filledIn
// would leave standing as written. For a key that takes {caption} alone, "{min} to {max} in
// {caption}" gives {min} and {max}. A name is listed once however often it occurs, and one that is
// not in placeholderNames, such as "{foo}", is not reported. An empty list means that nothing was
// found.
QStringList misplacedPlaceholders(PageText key, QStringView text)
{
    QStringList misplaced;
    const std::uint8_t taken = pageTextKeys[std::size_t(key)].placeholders;
    for (const PlaceholderName &p : placeholderNames) {
        // The same mask as in filledIn, tested the other way round, so what is reported here is
        // what filledIn does not replace.
        if (!(taken & p.placeholder) && text.contains(p.name))
            misplaced.append(p.name.toString());
    }
    return misplaced;
}

// Turns a key's mask into the names as an author writes them, braces included. A mask with the
// flags for max and caption gives {caption} and {max}, in the order of the table, and a key
// without placeholders gives an empty list.
QStringList placeholdersOf(PageText key)
{
    QStringList taken;
    for (const PlaceholderName &p : placeholderNames) {
        if (pageTextKeys[std::size_t(key)].placeholders & p.placeholder)
            taken.append(p.name.toString());
    }
    return taken;
}

// Checks the form of a tag and not whether such a language exists: two to eight letters, then
// groups of one to eight letters or digits, each after a hyphen. "en", "pt-BR" and "zh-Hant-TW"
// pass; "e", "en_US", "en-" and an empty tag do not. A tag that passes need not have a catalogue:
// catalogueOf gives 0 for it then.
bool isLanguageTag(QStringView tag)
{
    // Static, so that the pattern is set up on the first call and reused by the later ones.
    static const QRegularExpression shape(u"^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"_s);
    // The length comes first, so a longer string does not reach the pattern at all. The limit
    // covers the whole tag with its hyphens; the pattern by itself sets no limit to the number of
    // groups.
    return tag.size() <= 64 && shape.match(tag).hasMatch();
}

} // namespace tarvel
