#include "optionsdialog.h"

#include "focusmark.h"
#include "ui_optionsdialog.h"
#include "windowframe.h"

#include "model/inputrules.h"

#include <QPlainTextEdit>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace tarvel {

OptionsDialog::OptionsDialog(ElementKind kind, const QStringList &options, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::OptionsDialog>()), m_kind(kind), m_options(options)
{
    substituteMissingFaces();
    ui->setupUi(this);
    markFocus(this);
    whiteLabels(this); // as in the Setup window's dialogs
    ui->optionsEdit->setPlainText(options.join(u'\n'));
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::accept()
{
    // The raw text: toPlainText() would turn a no-break space into a blank. Every line break
    // a paste can bring ends a line here, as it would end one in the page.
    const QString text = ui->optionsEdit->document()->toRawText();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !hasLineBreak(QStringView(text).sliced(i, 1)))
            continue;
        const QString line = text.sliced(start, i - start).trimmed();
        start = i + 1;
        if (line.isEmpty())
            continue;
        if (hasControlCharacter(line)) {
            ui->messageLabel->setText(
                tr("The option «%1» holds a control character.").arg(line));
            return;
        }
        lines.append(line);
    }
    if (!lines.isEmpty()) {
        FormElement probe;
        probe.kind = m_kind;
        probe.editOwn().options = lines;
        if (const QStringList problems = elementSettingProblems(probe); !problems.isEmpty()) {
            ui->messageLabel->setText(problems.join(u'\n'));
            return;
        }
    }
    m_options = lines;
    QDialog::accept();
}

} // namespace tarvel
