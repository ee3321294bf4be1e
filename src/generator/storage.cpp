#include "storage.h"

#include "catalogue.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

constexpr qsizetype longestName = 40;

QByteArrayView typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        break;
    case ColumnType::Integer:
        return "integer";
    case ColumnType::Real:
        return "real";
    case ColumnType::Boolean:
        return "boolean";
    case ColumnType::Password:
        return "password";
    }
    return "text";
}

// A PHP double-quoted literal in ASCII: \ " $ escaped, control and non-ASCII characters
// as \x and \u{} escapes.
QByteArray phpAsciiLiteral(const QString &text)
{
    QByteArray out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i + 1).unicode());
            ++i;
        }
        if (c == u'\\' || c == u'"' || c == u'$') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c < 0x80) {
            out += "\\x" + QByteArray::number(uint(c), 16).rightJustified(2, '0');
        } else {
            out += "\\u{" + QByteArray::number(uint(c), 16) + '}';
        }
    }
    return out + '"';
}

} // namespace

ColumnType acceptedType(ElementKind kind, DataType dataType, bool required, bool hasDefault)
{
    return page::checksOf(kind, dataType, required, hasDefault).value;
}

QString storageName(const QString &formName)
{
    QString name;
    bool gap = false;
    for (const QChar c : formName.normalized(QString::NormalizationForm_KD)) {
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
    while (name.endsWith(u'_'))
        name.chop(1);
    return name.isEmpty() ? u"form"_s : name;
}

StoragePlan storagePlan(const Form &form)
{
    StoragePlan plan;
    const QString name = storageName(form.formName);
    plan.table = u"tarvel_"_s + name;
    plan.fileName = name + u".sqlite"_s;
    QHash<QString, qsizetype> columnOfTag;
    for (const FormElement &e : form.elements) {
        const ColumnType type =
            acceptedType(e.kind, e.dataType, e.required, !e.defaultValue.isEmpty());
        const auto found = columnOfTag.constFind(e.tagName);
        if (found == columnOfTag.constEnd()) {
            columnOfTag.insert(e.tagName, plan.columns.size());
            plan.columns.append({e.tagName, type});
        } else if (plan.columns[*found].type != type) {
            plan.columns[*found].type = ColumnType::Text;
        }
    }
    return plan;
}

QByteArray storageCall(const StoragePlan &plan, const QString &dataSource, QByteArrayView indent)
{
    const QByteArray in = indent.toByteArray();
    QByteArray out;
    out += in + "$stored = tarvel_store_submission(array(\n";
    out += in + "    // \"\": the SQLite file tarvel-data/" + plan.fileName.toLatin1() +
           " one level above this folder;\n";
    out += in + "    // a server's user name and password come from TARVEL_DB_USER and "
                "TARVEL_DB_PASSWORD.\n";
    out += in + "    \"dsn\" => " + phpAsciiLiteral(dataSource) + ",\n";
    out += in + "    \"folder\" => __DIR__,\n";
    out += in + "    \"file\" => " + phpAsciiLiteral(plan.fileName) + ",\n";
    out += in + "    \"table\" => " + phpAsciiLiteral(plan.table) + ",\n";
    out += in + "    \"columns\" => array(\n";
    for (const StorageColumn &column : plan.columns) {
        out += in + "        " + phpAsciiLiteral(column.tag) + " => \"" +
               typeName(column.type).toByteArray() + "\",\n";
    }
    out += in + "    ),\n";
    out += in + "), $accepted);\n";
    return out;
}

} // namespace tarvel
