#include "limitsdialog.h"

#include "focusmark.h"
#include "singlelinevalidator.h"
#include "ui_limitsdialog.h"
#include "windowframe.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>

#include <climits>
#include <utility>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// A bound as typed. A number gets the text the form file reader gives it, so that what
// Save writes reads back the same: a whole number's digits, else the shortest text of the
// double. Anything else is kept as typed, for the model to say what it must be.
Bound boundFromInput(const QString &typed, ElementKind kind)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || kind == ElementKind::Date)
        return {text, false};
    bool whole = false;
    const qlonglong number = text.toLongLong(&whole);
    if (whole)
        return {QString::number(number), true};
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return {text, false};
    return {QString::number(value, 'g', QLocale::FloatingPointShortest), true};
}

// The file name extensions as typed, separated by blanks or commas: lower-case, each with
// its dot (".pdf" for "PDF").
QStringList extensionsFromInput(const QString &typed)
{
    static const QRegularExpression separators(u"[\\s,;]+"_s);
    QStringList extensions;
    for (QString extension : typed.split(separators, Qt::SkipEmptyParts)) {
        extension = extension.toLower();
        if (!extension.startsWith(u'.'))
            extension.prepend(u'.');
        extensions.append(extension);
    }
    return extensions;
}

} // namespace

LimitsDialog::LimitsDialog(const FormElement &element, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LimitsDialog>()), m_element(element),
      m_taken(settingsTakenBy(element.kind, element.dataType))
{
    substituteMissingFaces();
    ui->setupUi(this);
    markFocus(this);
    whiteLabels(this); // as in the Setup window's dialogs

    for (QLineEdit *edit : {ui->minimumEdit, ui->maximumEdit, ui->acceptEdit, ui->legendEdit})
        edit->setValidator(new SingleLineValidator(edit));
    ui->minimumEdit->setText(element.own().minimum.text);
    ui->maximumEdit->setText(element.own().maximum.text);
    const QString boundHint = !m_taken.bounds ? tr("Only for a Date, or a Text of the Integer or Float type")
                              : element.kind == ElementKind::Date ? tr("Empty, or YYYY-MM-DD")
                                                                  : tr("Empty, or a number");
    ui->minimumEdit->setPlaceholderText(boundHint);
    ui->maximumEdit->setPlaceholderText(boundHint);

    FormElement withDefaultLength = element;
    withDefaultLength.maxLength = 0;
    ui->maxLengthSpin->setRange(0, largestMaxLength);
    ui->maxLengthSpin->setSpecialValueText(
        tr("Default (%1)").arg(effectiveMaxLength(withDefaultLength)));
    ui->maxLengthSpin->setValue(element.maxLength);

    ui->acceptEdit->setText(element.own().accept.join(u' '));
    QStringList known;
    for (const UploadType &type : uploadTypes)
        known.append(type.extension.toString());
    ui->acceptEdit->setToolTip(tr("The file name extensions a visitor may upload, separated "
                                  "by blanks: %1")
                                   .arg(known.join(u' ')));
    ui->maxSizeSpin->setRange(0, INT_MAX);
    ui->maxSizeSpin->setSpecialValueText(
        tr("Default (%1 MiB)").arg(defaultMaxUploadSize / (1024 * 1024)));
    ui->maxSizeSpin->setValue(element.own().maxSize);
    ui->legendEdit->setText(element.own().legend);

    const std::pair<QWidget *, bool> inputs[] = {
        {ui->minimumEdit, m_taken.bounds},     {ui->maximumEdit, m_taken.bounds},
        {ui->maxLengthSpin, m_taken.maxLength}, {ui->acceptEdit, m_taken.upload},
        {ui->maxSizeSpin, m_taken.upload},      {ui->legendEdit, m_taken.legend},
    };
    bool focused = false;
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (const auto &[input, taken] : inputs) {
        input->setEnabled(taken);
        for (QLabel *label : labels)
            if (label->buddy() == input)
                label->setEnabled(taken);
        if (taken && !std::exchange(focused, true))
            input->setFocus();
    }
}

LimitsDialog::~LimitsDialog() = default;

FormElement LimitsDialog::edited() const
{
    FormElement element = m_element;
    if (m_taken.bounds) {
        element.editOwn().minimum = boundFromInput(ui->minimumEdit->text(), element.kind);
        element.editOwn().maximum = boundFromInput(ui->maximumEdit->text(), element.kind);
    }
    if (m_taken.maxLength)
        element.maxLength = ui->maxLengthSpin->value();
    if (m_taken.upload) {
        element.editOwn().accept = extensionsFromInput(ui->acceptEdit->text());
        element.editOwn().maxSize = ui->maxSizeSpin->value();
    }
    if (m_taken.legend)
        element.editOwn().legend = ui->legendEdit->text();
    return element;
}

void LimitsDialog::accept()
{
    const FormElement element = edited();
    // Only what this window sets is judged: the default value and the options are the
    // main window's, and Add and Update check them.
    FormElement probe = withSettingsTaken(element);
    probe.defaultValue.clear();
    if (m_taken.options && probe.own().options.isEmpty())
        probe.editOwn().options = {u"-"_s};
    if (const QStringList problems = elementSettingProblems(probe); !problems.isEmpty()) {
        ui->messageLabel->setText(problems.join(u'\n'));
        return;
    }
    m_element = element;
    QDialog::accept();
}

} // namespace tarvel
