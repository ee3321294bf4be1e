// The values of the modern page: the elements' ids, texts and radio groups, the page's
// colours with their contrast, and the page assembled from its sections.

#include "catalogue.h"
#include "modern.h"
#include "weblinks.h"

#include "model/inputrules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvel::page::modern {

namespace {

std::optional<int> hexDigit(QChar character)
{
    return hexDigitValue(character.unicode());
}

// #RGB or #RRGGBB (blanks around it allowed) as #rrggbb, or nothing.
std::optional<QString> normalizedColor(const QString &text)
{
    const QString color = text.trimmed();
    if (!color.startsWith(u'#') || (color.size() != 4 && color.size() != 7))
        return std::nullopt;
    QString digits;
    for (qsizetype i = 1; i < color.size(); ++i) {
        const QChar c = color[i];
        if (!hexDigit(c))
            return std::nullopt;
        const QChar lower = c.toLower();
        digits += color.size() == 4 ? QString(2, lower) : QString(lower);
    }
    return u'#' + digits;
}

// The relative luminance of a #rrggbb colour (WCAG 2).
double luminance(QStringView color)
{
    double sum = 0;
    constexpr double weights[] = {0.2126, 0.7152, 0.0722};
    for (int channel = 0; channel < 3; ++channel) {
        const int value =
            *hexDigit(color[1 + 2 * channel]) * 16 + *hexDigit(color[2 + 2 * channel]);
        const double s = value / 255.0;
        const double linear = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        sum += weights[channel] * linear;
    }
    return sum;
}

// An alignment as the main column's margin: left (also for none), centred, right.
QStringView marginFor(int alignment)
{
    switch (alignment) {
    case 1:
        return u"0 auto";
    case 2:
        return u"0 0 0 auto";
    default:
        return u"0 auto 0 0";
    }
}

// The author's font size (8 to 16 pixels, as the Setup window offers) in rem.
QString fontSizeRem(int pixels)
{
    const int clamped = std::clamp(pixels, smallestFontSize, largestFontSize);
    return QString::number(clamped / 16.0, 'g', 6) + u"rem"_s;
}

} // namespace

double contrastRatio(QStringView first, QStringView second)
{
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

PageColors pageColors(const QString &pageColor)
{
    PageColors colors;
    colors.background =
        normalizedColor(pageColor).value_or(*normalizedColor(PageSettings().pageColor));
    // Black text wherever it keeps AA contrast; white where only white does. One of the
    // two always reaches 4.5:1, since their ratios multiply to 21.
    constexpr double aa = 4.5;
    const bool dark = contrastRatio(colors.background, u"#000000") >= aa;
    colors.ink = dark ? QStringLiteral("#000000") : QStringLiteral("#ffffff");
    return colors;
}

QString tagAsWords(const QString &tag)
{
    QString words = tag.toLower().replace(u'_', u' ').simplified();
    if (words.isEmpty())
        return QStringLiteral("Choice");
    words[0] = words[0].toUpper();
    return words;
}

QHash<QString, QString> radioGroupLegends(const ElementList &elements)
{
    QHash<QString, QString> legends;
    QSet<QString> given; // the tags whose legend a radio button set
    for (const FormElement &e : elements) {
        if (e.kind != ElementKind::Radio || given.contains(e.tagName))
            continue;
        if (!e.own().legend.isEmpty()) {
            legends.insert(e.tagName, e.own().legend);
            given.insert(e.tagName);
        } else if (!legends.contains(e.tagName)) {
            legends.insert(e.tagName, tagAsWords(e.tagName));
        }
    }
    return legends;
}

Writer::PageTexts pageTexts(const PageSettings &settings)
{
    Writer::PageTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = pageText(settings, PageText(i));
    return texts;
}

ModernElements::ModernElements(const ElementList &elements, const Values &page,
                               const PageSettings &settings)
    : page(page)
{
    // The marker is the author's text as text, in the markup the style sheet knows.
    requiredMark = uR"( <span class="required">)"_s +
                   QString::fromUtf8(escape::escaped(pageText(settings, PageText::Required),
                                                     escape::Escaping::HtmlAttribute)) +
                   u"</span>"_s;
    // Each text once for the page; an element's has its caption filled in.
    for (std::size_t i = 0; i < pageTextCount; ++i)
        errors[i] = fieldErrorSource(settings, PageText(i));
    confirmText = pageText(settings, PageText::Confirm);
    entries.resize(std::size_t(elements.size()));
    QHash<QString, int> seenTags;         // tag -> elements with it so far
    QSet<QString> fieldsRead;             // fields read so far: a tag, or a password's tag
    QHash<QString, qsizetype> firstRadio; // tag -> the first radio button with it
    const QHash<QString, QString> legends = radioGroupLegends(elements);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &source = elements[i];
        Element &entry = entries[std::size_t(i)];
        entry.source = &source;

        // A password reads two fields of its own, whatever other elements read.
        const QString field =
            source.kind == ElementKind::Password ? source.tagName + QChar(1) : source.tagName;
        entry.firstOfField = !fieldsRead.contains(field);
        fieldsRead.insert(field);

        // The first element with a tag name has it as its id; the next ones add -2, -3, ...
        // Tag names hold no hyphen, so no id repeats another.
        const int seen = ++seenTags[source.tagName];
        entry.id = source.tagName.isEmpty() ? QStringLiteral("field") : source.tagName;
        if (seen > 1)
            entry.id += u'-' + QString::number(seen);
        entry.legend = source.kind == ElementKind::Radio ? legends.value(source.tagName)
                                                         : tagAsWords(source.tagName);
        entry.maxLength = QString::number(effectiveMaxLength(source));
        // A date is digits and hyphens: it needs no escaping in an attribute.
        if (source.kind == ElementKind::Date) {
            if (isDate(source.own().minimum.text))
                entry.bounds += uR"( min=")"_s + source.own().minimum.text + u'"';
            if (isDate(source.own().maximum.text))
                entry.bounds += uR"( max=")"_s + source.own().maximum.text + u'"';
        }

        if (source.kind == ElementKind::Radio) {
            const auto first = firstRadio.constFind(source.tagName);
            if (first == firstRadio.constEnd()) {
                firstRadio.insert(source.tagName, i);
            } else {
                Element &leader = entries[std::size_t(*first)];
                if (leader.groupMembers.empty())
                    leader.groupMembers.push_back(*first);
                leader.groupMembers.push_back(i);
                entry.inGroupOfOthers = true;
            }
        }
    }
}

Values ModernElements::values(qsizetype i) const
{
    const Element &entry = entries[std::size_t(i)];
    Values values = elementValues(page, *entry.source);
    values[std::size_t(Value::Id)] = entry.id;
    values[std::size_t(Value::Legend)] = entry.legend;
    values[std::size_t(Value::MaxLength)] = entry.maxLength;
    values[std::size_t(Value::Bounds)] = entry.bounds;
    values[std::size_t(Value::Minimum)] = entry.source->own().minimum.text;
    values[std::size_t(Value::Maximum)] = entry.source->own().maximum.text;
    if (entry.source->required) {
        values[std::size_t(Value::Required)] = u" required";
        values[std::size_t(Value::RequiredMark)] = requiredMark;
    }
    return values;
}

QString ModernElements::fieldError(qsizetype i, PageText check) const
{
    const FormElement &element = at(i);
    PlaceholderValues named;
    named.caption = element.caption;
    // A bound not set reads as an ellipsis ("from … to 10"); a file's largest size stays
    // {max}, which the page fills in as it runs, for only it knows the server's limit.
    named.min = element.own().minimum.isSet() ? QStringView(element.own().minimum.text) : u"…";
    if (element.kind == ElementKind::File)
        named.max = u"{max}";
    else
        named.max = element.own().maximum.isSet() ? QStringView(element.own().maximum.text) : u"…";
    const FieldErrorSource &source = errors[std::size_t(check)];
    return filledIn(source.text, source.key, named);
}

QString ModernElements::message(qsizetype i) const
{
    return fieldError(i, checksOf(at(i)).text);
}

QString ModernElements::tooLong(qsizetype i) const
{
    return fieldError(i, PageText::TooLong);
}

QString ModernElements::confirm(qsizetype i) const
{
    PlaceholderValues named;
    named.caption = at(i).caption;
    return filledIn(confirmText, PageText::Confirm, named);
}

qsizetype writeSections(const Form &form, Writer &out)
{
    const PageSettings &settings = form.settings;
    // Without the CSS switch the page keeps the browser's colours and its size.
    const PageColors colors =
        settings.useCss ? pageColors(settings.pageColor)
                        : PageColors{QStringLiteral("#ffffff"), QStringLiteral("#000000")};
    const QString fontSize = settings.useCss ? fontSizeRem(settings.fontSize) : u"1rem"_s;

    ModernOptions options;
    options.useCss = settings.useCss;
    options.redirectAfterSubmit = settings.afterSubmit == 0;
    auto &values = options.values;
    values[std::size_t(Value::FormName)] = form.formName;
    values[std::size_t(Value::Font)] = settings.fontName;
    values[std::size_t(Value::ProductPage)] = weblinks::productPage;
    values[std::size_t(Value::Background)] = colors.background;
    values[std::size_t(Value::Ink)] = colors.ink;
    values[std::size_t(Value::FontSize)] = fontSize;
    values[std::size_t(Value::Margin)] = marginFor(settings.alignment);
    values[std::size_t(Value::Language)] = settings.language;
    const QString decimalPoint = decimalPointOf(settings.language);
    values[std::size_t(Value::DecimalPoint)] = decimalPoint;
    const Writer::PageTexts texts = pageTexts(settings);
    out.setPageTexts(&texts);

    const ModernElements elements(form.elements, options.values, settings);
    writeScriptSetup(out, options);
    writeSessionAndHeaders(out, options);
    writeSubmittedValues(out, elements);
    writeTokenAndHoneypotChecks(out);
    writeSubmissionChecks(out, elements);
    writeAcceptedValues(out, elements);
    const bool stores = storesSubmissions(form.settings);
    const bool mails = sendsMail(form.settings);
    if (stores || mails)
        writePrivateSettings(out, form);
    if (stores)
        writeStorage(out, form);
    if (mails)
        writeMail(out, form, elements);
    writeDelivered(out, form);
    writeHandOver(out);
    writeThanksAndRedirect(out, elements);
    writeFirstDisplay(out, elements);
    writeDocumentHead(out, options);
    writeThanksView(out, options);
    writeProblemSummary(out, hasUpload(form.elements));
    writeFormFields(out, elements);
    writeFormEnd(out);
    out.setPageTexts(nullptr);
    return out.lineCount();
}

} // namespace tarvel::page::modern
