#include "pagerules.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The longest name PostgreSQL and MariaDB give a column.
constexpr qsizetype longestColumnName = 63;

QString place(const ElementList &elements, qsizetype index)
{
    return u"element %1 («%2»)"_s.arg(index + 1).arg(elements.at(index).caption);
}

} // namespace

QStringList checkPageRules(const Form &form)
{
    QStringList problems;
    if (form.settings.pageStyle != modernPageStyle)
        return problems;
    const ElementList &elements = form.elements;

    // The first element of each tag, and the password of each confirmation field.
    QHash<QString, qsizetype> firstOfTag;
    QHash<QString, qsizetype> passwordOfField;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.kind == ElementKind::Password) {
            passwordOfField.insert(e.tagName + u"_A"_s, i);
            passwordOfField.insert(e.tagName + u"_B"_s, i);
        }
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        const auto first = firstOfTag.constFind(e.tagName);
        if (first == firstOfTag.constEnd()) {
            firstOfTag.insert(e.tagName, i);
        } else if (e.kind != ElementKind::Radio || elements.at(*first).kind != ElementKind::Radio) {
            problems.append(u"%1 and %2 share the tag name %3: the page would keep only one of "
                            u"their values. Give one of them another tag name."_s.arg(
                                place(elements, *first), place(elements, i), e.tagName));
        }
        if (const auto password = passwordOfField.constFind(e.tagName);
            password != passwordOfField.constEnd() && *password != i) {
            problems.append(u"%1 has the tag name %2, which the password of %3 sends its two "
                            u"inputs under. Give it another tag name."_s.arg(
                                place(elements, i), e.tagName, place(elements, *password)));
        }
    }

    if (!storesSubmissions(form.settings))
        return problems;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &e = elements.at(i);
        if (e.tagName.startsWith(u"TARVEL_"_s)) {
            problems.append(u"%1: the tag name %2 begins with TARVEL_, which the kept "
                            u"submissions keep for their own columns."_s.arg(place(elements, i),
                                                                              e.tagName));
        } else if (e.tagName.size() > longestColumnName) {
            problems.append(u"%1: the tag name is longer than %2 characters, too long to name "
                            u"a column of the kept submissions."_s.arg(place(elements, i))
                                .arg(longestColumnName));
        }
    }
    const QString &folder = form.settings.submissionsFolder;
    if (!folder.isEmpty() && !folder.startsWith(u'/')) {
        problems.append(
            u"The submissions folder \"%1\" is not an absolute path (one that begins with /)."_s
                .arg(folder));
    }
    return problems;
}

} // namespace tarvel
