/*
 * Derives where a form's submissions are kept and writes the PHP call that keeps them. The form
 * name is reduced to a plain ASCII name, then to a key from which the table, the SQLite file and
 * the upload folder are named. The plan adds one typed column per tag, and writeStorageCall fills
 * the templates from that finished plan.
 */
#include "storage.h"

#include "catalogue.h"

#include <QCryptographicHash>
#include <QHash>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// With "tarvel_" in front, an unhashed name gives at most 47 characters; a hashed one gives 7 + 36
// + 2 + 16 = 61.
constexpr qsizetype longestName = 40;
// Before "__" and 16 hex digits, so that the table name stays within 63 characters.
constexpr qsizetype longestHashedName = 36;

// clang-format off
const page::Template callOpening(R"(
            $stored = tarvel_store_submission(array(
                // "": the SQLite file «file:ascii» in the data folder, which "" puts in tarvel-data
                // beside the document root; a server's user name and password come from
                // TARVEL_DB_USER and TARVEL_DB_PASSWORD.
                "dsn" => "«data source:ascii»",
                "folder" => "«data folder:ascii»",
                "page" => __DIR__,
                "file" => "«file:ascii»",
                "table" => "«table:ascii»",
                "private" => $private,
                "columns" => array(
)");
// A form with a File element keeps its files first, and removes them again when the row is
// not stored; it passes $accepted to get each kept file's stored name and path.
const page::Template uploadCallOpening(R"(
            $stored = tarvel_store_with_uploads(array(
                // "": the SQLite file «file:ascii» in the data folder, which "" puts in tarvel-data
                // beside the document root; a server's user name and password come from
                // TARVEL_DB_USER and TARVEL_DB_PASSWORD. Uploaded files go to the folder
                // «upload folder:ascii» in the data folder.
                "dsn" => "«data source:ascii»",
                "folder" => "«data folder:ascii»",
                "page" => __DIR__,
                "file" => "«file:ascii»",
                "uploads" => "«upload folder:ascii»",
                "table" => "«table:ascii»",
                "private" => $private,
                "columns" => array(
)");
const page::Template callColumn(R"(                    "«tag:ascii»" => "«column type»",)");
// Closes the columns array and the argument array, which both openings leave open at the same
// depth.
const page::Template callClosing(R"(
                ),
            ), $accepted);
)");
// clang-format on

} // namespace

QStringView columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        break;
    case ColumnType::Integer:
        return u"integer";
    case ColumnType::Real:
        return u"real";
    case ColumnType::Boolean:
        return u"boolean";
    case ColumnType::Password:
        return u"password";
    case ColumnType::File:
        return u"file";
    case ColumnType::Date:
        return u"date";
    case ColumnType::List:
        return u"list";
    }
    // Reached by Text, and by a value outside the enumeration.
    return u"text";
}

// Works on the compatibility decomposition, so an accented letter arrives as its base letter and a
// separate mark. A gap is only remembered, and written as one "_" when the next kept character
// comes; thus none leads, trails or doubles. "Café No. 5" becomes "cafe_no_5".
QString storageName(const QString &formName)
{
    QString name;
    bool gap = false;
    for (const QChar c : formName.normalized(QString::NormalizationForm_KD)) {
        // Skipped before the gap is set, or an accent inside a word would split it: "été" would
        // give "e_te".
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the accent of a decomposed letter
        const char16_t u = c.toLower().unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            if (gap && !name.isEmpty())
                name += u'_';
            gap = false;
            name += QChar(u);
        } else {
            gap = true;
        }
    }
    name.truncate(longestName);
    // The cut can fall just after a "_", as when 39 letters precede it; the name is then 39 long.
    while (name.endsWith(u'_'))
        name.chop(1);
    return name.isEmpty() ? u"form"_s : name;
}

QString storageKey(const QString &formName)
{
    const QString name = storageName(formName);
    // Equality means the form name was already in reduced form, so two different form names cannot
    // both pass here with the same result.
    if (name == formName)
        return name;
    // The reduction lost something (case, accents, other letters, a cut): the form name's
    // hash tells it apart from every other name. A reduced name never holds "__".
    const QByteArray hash = QCryptographicHash::hash(
        formName.normalized(QString::NormalizationForm_C).toUtf8(), QCryptographicHash::Sha256);
    // Hashing the NFC form gives one key to a name typed with composed or with combining accents.
    // The double underscore keeps hashed keys apart from the unhashed ones returned above.
    return name.left(longestHashedName) + u"__"_s + QString::fromLatin1(hash.toHex().left(16));
}

StoragePlan storagePlan(const Form &form)
{
    StoragePlan plan;
    const QString name = storageKey(form.formName);
    plan.table = u"tarvel_"_s + name;
    plan.fileName = name + u".sqlite"_s;
    // Holds positions in the column list rather than pointers, since appending may move the
    // columns.
    QHash<QString, qsizetype> columnOfTag;
    for (const FormElement &e : form.elements) {
        // The accepted value's type, as the page's checks leave it.
        const ColumnType type = page::checksOf(e).value;
        const auto found = columnOfTag.constFind(e.tagName);
        if (found == columnOfTag.constEnd()) {
            columnOfTag.insert(e.tagName, plan.columns.size());
            plan.columns.append({e.tagName, type});
        } else if (plan.columns[*found].type != type) {
            // Text is final for a shared tag: Integer, Real, Integer ends as Text, because the
            // third element differs from Text and sets it again.
            plan.columns[*found].type = ColumnType::Text;
        }
        // Looks at the element's kind, not the column's type, so the folder is set even when a
        // shared tag turned the column into text.
        if (e.kind == ElementKind::File)
            plan.uploadFolder = name + u"-uploads"_s;
    }
    return plan;
}

// Writes in the order opening, one line per column, closing. An empty upload folder selects the
// opening for a form without files. The same values array serves every column, with only tag and
// type replaced each round.
void writeStorageCall(page::Writer &out, const StoragePlan &plan, const QString &dataSource,
                      const QString &dataFolder)
{
    page::Values values{};
    values[std::size_t(page::Value::DataSource)] = dataSource;
    values[std::size_t(page::Value::DataFolder)] = dataFolder;
    values[std::size_t(page::Value::StorageFile)] = plan.fileName;
    values[std::size_t(page::Value::StorageTable)] = plan.table;
    values[std::size_t(page::Value::UploadFolder)] = plan.uploadFolder;
    out.write(plan.uploadFolder.isEmpty() ? callOpening : uploadCallOpening, values);
    for (const StorageColumn &column : plan.columns) {
        values[std::size_t(page::Value::Tag)] = column.tag;
        values[std::size_t(page::Value::Column)] = columnTypeName(column.type);
        out.write(callColumn, values);
    }
    out.write(callClosing);
}

} // namespace tarvel
