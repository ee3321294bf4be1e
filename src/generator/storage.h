#pragma once

#include "pagetemplate.h"

#include "document/form.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvel {

// What an accepted value is once the page has converted it, and so the type of its column.
enum class ColumnType
{
    Text,
    Integer,
    Real,
    Boolean,
    Password, // text, stored as its password_hash()
    File,     // an upload: its description as JSON text (the file is kept beside it)
    Date,     // YYYY-MM-DD, in the driver's date type where it has one
    List,     // the ticked options of a Choices element, stored as a JSON array of texts
};

// A column's type as function.php names it: "text", "integer", "real", "boolean",
// "password", "file", "date" or "list".
QStringView columnTypeName(ColumnType type);

struct StorageColumn
{
    QString tag;
    ColumnType type = ColumnType::Text;
    friend bool operator==(const StorageColumn &, const StorageColumn &) = default;
};

// Where and how a page keeps its accepted submissions.
struct StoragePlan
{
    QString table;    // tarvel_<key>
    QString fileName; // <key>.sqlite, in the page's data folder
    // One column per tag, in the order the tags first appear. Elements that share a tag
    // share its column; when their values are of different types it is a text column.
    QList<StorageColumn> columns;
    // Where a form with a File element keeps the uploaded files, in the data folder:
    // <key>-uploads (a key holds no hyphen, so no other form's name is the same); empty for a
    // form without one.
    QString uploadFolder;
};

// The form name as a name for a table and a file: letters without their accents, in lower
// case, digits, and "_" for every run of anything else; "form" when nothing is left.
QString storageName(const QString &formName);

// The form name as the key of its table and file, one per form name: the storage name
// itself when that is the form name exactly ("contact", "site_2"); else the storage name,
// cut to 36 characters, "__" and 16 hex digits of the SHA-256 of the name in NFC
// ("contact_us__…" for "Contact us", "form__…" for "Контакт"). So "Contact us" and
// "contact-us" do not share a table, nor do names in scripts without Latin letters.
QString storageKey(const QString &formName);

StoragePlan storagePlan(const Form &form);

// The PHP lines of the modern page that keep the accepted values of $accepted and set
// $stored to whether they were kept: ASCII only, with the data source as a PHP literal.
// The data folder is the form's "submissionsFolder", empty for the default.
void writeStorageCall(page::Writer &out, const StoragePlan &plan, const QString &dataSource,
                      const QString &dataFolder);

} // namespace tarvel
