#include "inputrules.h"

#include "element.h"

using namespace Qt::StringLiterals;

namespace tarvel {

QString normaliseTagName(const QString &text)
{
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

DataTypeCoupling couplingForKind(int kind)
{
    switch (kind) {
    case KindPassword:
    case KindTextArea:
        return {TypeString, false};
    case KindCheckbox:
    case KindRadio:
        return {TypeBoolean, false};
    default:
        return {-1, true};
    }
}

QString kontrola(const QString &caption, const QString &tagName, int kind, int dataType)
{
    QString message;
    const auto fail = [&message](QStringView line) {
        if (!message.isEmpty())
            message += u'\n';
        message += line;
    };
    if (caption.isEmpty())
        fail(u"Name of form imput box is not complete !");
    if (tagName.isEmpty())
        fail(u"Form tag name is not filled out !");
    if (kind < 0)
        fail(u"Form element is not filled out !");
    if (dataType < 0)
        fail(u"Data type variety is not filled out !");
    return message;
}

} // namespace tarvel
