#pragma once

// The modern page: an HTML5 document with a style block, labelled fields, an error summary,
// a form token kept in the session, a honeypot field and a thank-you view reached through a
// 303 redirect. Its checks and error texts are the classic page's; its templates are its
// own. The sections are written in this order, each by one function.

#include "pagetemplate.h"

#include "document/form.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace tarvel::page::modern {

// The page's colours: the author's background, or the default one when the colour is not
// written as #RGB or #RRGGBB, and the text colour (black or white) that keeps WCAG AA
// contrast (at least 4.5:1) on it.
struct PageColors
{
    QString background; // #rrggbb
    QString ink;        // #000000 or #ffffff
};
PageColors pageColors(const QString &pageColor);
// "PAYMENT_METHOD" as "Payment method": the text that names a group of radio buttons.
QString tagAsWords(const QString &tag);
// The caption of each group of radio buttons, by their tag: the legend of the first of them
// that has one, else the tag as words.
QHash<QString, QString> radioGroupLegends(const ElementList &elements);
// The contrast ratio of two #rrggbb colours, from 1 to 21.
double contrastRatio(QStringView first, QStringView second);

// The page-wide options: the page values (form name, colours, font, margin) and what the
// thank-you view offers.
struct ModernOptions
{
    bool useCss = true;
    bool redirectAfterSubmit = true; // after-submit mode 0: the thank-you view links on
    Values values;
};

// The page's texts in its language, the author's over the catalogue's, as the writer prints
// them («text KEY»); their placeholders are filled in where an element's text is made.
Writer::PageTexts pageTexts(const PageSettings &settings);

// The elements as the modern templates see them: each element's values, with the unique id
// of its input and the name of its radio group, and the grouping of radio buttons that
// share a tag name.
class ModernElements
{
public:
    struct Element
    {
        const FormElement *source = nullptr;
        bool firstOfField = false; // the first element that reads its field(s)
        // Radio buttons that share a tag name are written together, in a fieldset, where the
        // first of them stands; groupMembers lists them (on the first one only), and the
        // others are skipped where they stand.
        std::vector<qsizetype> groupMembers;
        bool inGroupOfOthers = false;
        QString id;
        QString maxLength; // the field's, as text
        QString legend;
        QString bounds; // a date input's min and max attributes
    };

    ModernElements(const ElementList &elements, const Values &page, const PageSettings &settings);

    qsizetype size() const { return qsizetype(entries.size()); }
    const FormElement &at(qsizetype i) const { return *entries[std::size_t(i)].source; }
    const Element &layout(qsizetype i) const { return entries[std::size_t(i)]; }
    Values values(qsizetype i) const;
    // An element's texts in the page's language, made when written (each page holds many
    // elements, and each text is written once): the error of its check and of a value too
    // long, and a password's second label.
    QString message(qsizetype i) const;
    QString tooLong(qsizetype i) const;
    QString confirm(qsizetype i) const;
    // The error of one of its checks, with its caption (and bounds) filled in.
    QString fieldError(qsizetype i, PageText check) const;

private:
    const Values &page;
    std::vector<Element> entries;
    QString requiredMark; // the visible marker of a required element's label, as HTML
    std::array<FieldErrorSource, pageTextCount> errors; // each check's, as the page says it
    QString confirmText;
};

// The PHP part, run before anything is printed.
void writeScriptSetup(Writer &out, const ModernOptions &options);
void writeSessionAndHeaders(Writer &out, const ModernOptions &options);
void writeSubmittedValues(Writer &out, const ModernElements &elements);
void writeTokenAndHoneypotChecks(Writer &out);
void writeSubmissionChecks(Writer &out, const ModernElements &elements);
void writeAcceptedValues(Writer &out, const ModernElements &elements);
// With kept submissions or a mail: the private settings ($private), then the row kept in
// the database (storesSubmissions), the mail to the owner (sendsMail), and the refusal when
// the submission reached its owner neither way.
void writePrivateSettings(Writer &out, const Form &form);
void writeStorage(Writer &out, const Form &form);
void writeMail(Writer &out, const Form &form, const ModernElements &elements);
void writeDelivered(Writer &out, const Form &form);
// Where the accepted values are handed over: the author's own code, in a file of its own.
void writeHandOver(Writer &out);
void writeThanksAndRedirect(Writer &out, const ModernElements &elements);
void writeFirstDisplay(Writer &out, const ModernElements &elements);
// The HTML document.
void writeDocumentHead(Writer &out, const ModernOptions &options);
void writeThanksView(Writer &out, const ModernOptions &options);
void writeProblemSummary(Writer &out, bool multipart);
void writeFormFields(Writer &out, const ModernElements &elements);
void writeFormEnd(Writer &out);

// The File element (modernupload.cpp): whether a form has one (its form is sent as
// multipart/form-data), its field, its checks, and the lines of the other sections that
// read, accept and list an upload.
bool hasUpload(const ElementList &elements);
void writeUploadField(Writer &out, const ModernElements &elements, qsizetype i, const Values &values);
void writeUploadCheck(Writer &out, const ModernElements &elements, qsizetype i, const Values &values);
void writeUploadAttachments(Writer &out, const ModernElements &elements);
extern const Template submittedUpload, acceptedUpload, listedUpload, mailedUpload;

// Writes the whole page, section by section; its line count.
qsizetype writeSections(const Form &form, Writer &out);

} // namespace tarvel::page::modern
