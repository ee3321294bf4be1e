// The inbox page beside a modern page that keeps its submissions: where they are, the
// caption of every column and the password's hash. function.php does the work, so that
// the inbox of every page behaves alike and a fix of it comes with the companion script.

#include "inbox.h"

#include "modern.h"
#include "pagetemplate.h"
#include "storage.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

using page::Template;
using page::Value;
using page::Values;

// The marker of an inbox page Tarvel wrote, on its second line.
constexpr QByteArrayView markerStart = "// The inbox of ";
constexpr QByteArrayView markerEnd = ", written by Tarvel ";

// clang-format off
const Template opening(R"(
<?php
// The inbox of «page file:comment», written by Tarvel )" TARVEL_PAGE_VERSION R"(: generating the page again rewrites it.
// It shows the submissions the page keeps to whoever knows the inbox password; only the
// password's hash is here. It needs function.php beside it (see "The inbox" there).

require __DIR__ . "/function.php";

tarvel_inbox(array(
    "title" => "«form name:ascii»",
    "page" => "«page file:ascii»",
    // password_verify() checks the password against this hash; the password is not kept.
    "hash" => "«password hash:ascii»",
    "storage" => array(
        "dsn" => "«data source:ascii»",
        "folder" => "«data folder:ascii»",
        "page" => __DIR__,
        "file" => "«file:ascii»",
        "table" => "«table:ascii»",
)");
// Where a form with File elements keeps the files: a deleted submission takes its own along.
const Template uploads(R"(        "uploads" => "«upload folder:ascii»",)");
const Template columnsOpening(R"(        "columns" => array(
)");
const Template column(R"(            "«tag:ascii»" => "«column type»",)");
const Template captionsOpening(R"(
        ),
    ),
    // The column headings: an element's caption, a group of radio buttons' legend.
    "captions" => array(
)");
const Template caption(R"(        "«tag:ascii»" => "«caption:ascii»",)");
// What a radio button's stored value is shown as: its caption, as the thank-you view and
// the Submissions window show it.
const Template choicesOpening(R"(
    ),
    // The caption of each radio button, by the value it sends.
    "choices" => array(
)");
const Template choicesOfTag(R"(        "«tag:ascii»" => array()");
const Template choice(R"(            "«choice:ascii»" => "«caption:ascii»",)");
const Template choicesOfTagClosing(R"(        ),)");
// The inbox's texts in the page's language (function.php fills in their placeholders).
const Template textsOpening(R"(
    ),
    "language" => "«language:ascii»",
    "decimalPoint" => "«decimal point:php»",
    "plural" => "«plural:ascii»", // the language whose plural rule picks a count's form
    "texts" => array(
)");
const Template text(R"(        "«key:ascii»" => "«wording:ascii»",)");
const Template closing(R"(
    ),
));
)");
// clang-format on


void writeOpening(page::Writer &out, const Form &form, const StoragePlan &plan,
                  const QString &pageFile)
{
    Values values{};
    values[std::size_t(Value::FormName)] = form.formName;
    values[std::size_t(Value::PageFile)] = pageFile;
    values[std::size_t(Value::PasswordHash)] = form.settings.inboxPasswordHash;
    values[std::size_t(Value::DataSource)] = form.settings.submissionsDsn;
    values[std::size_t(Value::DataFolder)] = form.settings.submissionsFolder;
    values[std::size_t(Value::StorageFile)] = plan.fileName;
    values[std::size_t(Value::StorageTable)] = plan.table;
    values[std::size_t(Value::UploadFolder)] = plan.uploadFolder;
    out.write(opening, values);
    if (!plan.uploadFolder.isEmpty())
        out.write(uploads, values);
    out.write(columnsOpening);
}

void writeColumns(page::Writer &out, const StoragePlan &plan)
{
    Values values{};
    for (const StorageColumn &c : plan.columns) {
        values[std::size_t(Value::Tag)] = c.tag;
        values[std::size_t(Value::Column)] = columnTypeName(c.type);
        out.write(column, values);
    }
}

// The caption of each column: its first element's caption, or for a radio button the
// legend of its group, as the page shows them.
void writeCaptions(page::Writer &out, const Form &form, const StoragePlan &plan)
{
    QHash<QString, QString> captionOfTag;
    const QHash<QString, QString> legends = page::modern::radioGroupLegends(form.elements);
    for (const FormElement &e : form.elements) {
        if (!captionOfTag.contains(e.tagName))
            captionOfTag.insert(e.tagName, e.kind == ElementKind::Radio ? legends.value(e.tagName)
                                                                        : e.caption);
    }
    out.write(captionsOpening);
    Values values{};
    for (const StorageColumn &c : plan.columns) {
        const QString text = captionOfTag.value(c.tag);
        values[std::size_t(Value::Tag)] = c.tag;
        values[std::size_t(Value::Caption)] = text;
        out.write(caption, values);
    }
}

void writeChoices(page::Writer &out, const Form &form)
{
    out.write(choicesOpening);
    // The buttons with a value of each tag, the tags in the order they first appear: one pass,
    // as a form may hold thousands of radio groups.
    QList<QString> tags;
    QHash<QString, QList<const FormElement *>> buttonsOf;
    for (const FormElement &e : form.elements) {
        if (e.kind != ElementKind::Radio || e.defaultValue.isEmpty())
            continue;
        QList<const FormElement *> &buttons = buttonsOf[e.tagName];
        if (buttons.isEmpty())
            tags.append(e.tagName);
        buttons.append(&e);
    }
    Values values{};
    for (const QString &tag : tags) {
        values[std::size_t(Value::Tag)] = tag;
        out.write(choicesOfTag, values);
        // A value sent by two buttons is listed twice; PHP keeps the last, as the page's
        // thank-you view and the Submissions window show it.
        for (const FormElement *e : buttonsOf.value(tag)) {
            values[std::size_t(Value::Choice)] = e->defaultValue;
            values[std::size_t(Value::Caption)] = e->caption;
            out.write(choice, values);
        }
        out.write(choicesOfTagClosing);
    }
}

void writeTexts(page::Writer &out, const Form &form)
{
    const PageSettings &settings = form.settings;
    Values values{};
    values[std::size_t(Value::Language)] = settings.language;
    const QString decimalPoint = decimalPointOf(settings.language);
    values[std::size_t(Value::DecimalPoint)] = decimalPoint;
    values[std::size_t(Value::Plural)] = builtInLanguages[catalogueOf(settings.language)];
    out.write(textsOpening, values);
    const auto write = [&](PageText key) {
        const QString shown = pageText(settings, key);
        const QString name = pageTextName(key);
        values[std::size_t(Value::TextKey)] = name;
        values[std::size_t(Value::Wording)] = shown;
        out.write(text, values);
    };
    for (std::size_t i = std::size_t(firstInboxText); i < pageTextCount; ++i)
        write(PageText(i));
    write(PageText::Yes);
    write(PageText::No);
    out.write(closing);
}

} // namespace

bool isWrittenInbox(QByteArrayView firstBytes)
{
    // The marker is the second line, after "<?php".
    qsizetype lineStart = 0;
    for (int line = 0; line < 3 && lineStart < firstBytes.size(); ++line) {
        qsizetype end = firstBytes.indexOf('\n', lineStart);
        if (end < 0)
            end = firstBytes.size();
        const QByteArrayView text = firstBytes.sliced(lineStart, end - lineStart);
        if (text.startsWith(markerStart) && text.indexOf(markerEnd) > 0)
            return true;
        lineStart = end + 1;
    }
    return false;
}

QByteArray generateInbox(const Form &form, const QString &pageFile)
{
    const StoragePlan plan = storagePlan(form);
    page::Writer out;
    writeOpening(out, form, plan, pageFile);
    writeColumns(out, plan);
    writeCaptions(out, form, plan);
    writeChoices(out, form);
    writeTexts(out, form);
    out.finish();
    return out.takeText();
}

} // namespace tarvel
