#include "inputrules.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// The messages' translation context: the windows install a catalogue, the command line
// does not and stays English.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(tarvel::InputRules)
};

} // namespace

QString normalizeTagName(const QString &text)
{
    const auto settled = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    if (std::all_of(text.begin(), text.end(), settled))
        return text; // shared, not copied
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            result += QChar(u - u'a' + u'A');
        else if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            result += c;
        else if (u == u' ' || u == u'_')
            result += u'_';
    }
    return result;
}

DataTypeCoupling couplingForKind(int kindPosition)
{
    if (kindPosition < 0 || kindPosition >= int(std::size(elementKindCatalogue)))
        return {};
    const ElementKindEntry *entry = catalogueEntry(ElementKind(kindPosition));
    return entry ? entry->coupling : DataTypeCoupling{};
}

bool hasLineBreak(QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return true;
        default:
            break;
        }
    }
    return false;
}

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F ||
            (u >= 0x80 && u <= 0x9F && u != 0x0085))
            return true;
    }
    return false;
}

QString checkElement(const QString &caption, const QString &tagName, int kind, int dataType,
                     const QString &defaultValue)
{
    QString message;
    const auto fail = [&message](QStringView line) {
        if (!message.isEmpty())
            message += u'\n';
        message += line;
    };
    if (caption.isEmpty())
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box is not complete !"));
    else if (hasLineBreak(caption))
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box must not hold a line break !"));
    else if (hasControlCharacter(caption))
        // "imput": kept on purpose, as the window has always said it; do not correct
        //: "imput" is misspelt on purpose in English; translate it correctly.
        fail(Messages::tr("Name of form imput box must not hold a control character !"));
    if (tagName.isEmpty())
        fail(Messages::tr("Form tag name is not filled out !"));
    else if (hasLineBreak(tagName))
        fail(Messages::tr("Form tag name must not hold a line break !"));
    else if (hasControlCharacter(tagName))
        fail(Messages::tr("Form tag name must not hold a control character !"));
    if (kind < 0)
        fail(Messages::tr("Form element is not filled out !"));
    if (dataType < 0)
        fail(Messages::tr("Data type variety is not filled out !"));
    if (hasLineBreak(defaultValue))
        fail(Messages::tr("Default value must not hold a line break !"));
    else if (hasControlCharacter(defaultValue))
        fail(Messages::tr("Default value must not hold a control character !"));
    return message;
}

QString checkFormName(const QString &formName)
{
    if (hasLineBreak(formName))
        return Messages::tr("Form name must not hold a line break !");
    if (hasControlCharacter(formName))
        return Messages::tr("Form name must not hold a control character !");
    return {};
}

QString checkPreconditions(const QString &formName, const ElementList &elements)
{
    if (elements.isEmpty() || formName.isEmpty())
        return Messages::tr("Form name or form elements are not filled out !");
    return checkFormName(formName);
}

} // namespace tarvel
