/*
 * Builds a dialog with one input for each entry of pageTextKeys and gives back what was typed as a
 * map by key. The constructor fills m_inputs in the order of pageTextKeys, and texts and input
 * rely on that shared index to match an input with its key. The settings passed in are only read,
 * so the caller has to fetch texts() itself once the dialog is accepted.
 */
#include "textsdialog.h"

#include "focusmark.h"
#include "singlelinevalidator.h"
#include "windowframe.h"

#include "settings/pagetexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvel {

TextsDialog::TextsDialog(const PageSettings &settings, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TextsDialog"_s);
    substituteMissingFaces();
    setWindowTitle(tr("Texts  Tarvel"));
    resize(560, 480);

    const qsizetype catalogue = catalogueOf(settings.language);
    auto *intro = new QLabel(
        tr("The texts the modern page shows its visitors. An empty input takes the text of the "
           "page language (%1), shown in grey. {caption} stands for a field's caption.").arg(
            builtInLanguageNames[catalogue]),
        this);
    intro->setWordWrap(true);

    // Made without a parent; the scroll area takes ownership in setWidget below.
    auto *rows = new QWidget;
    auto *form = new QFormLayout(rows);
    for (std::size_t i = 0; i < pageTextCount; ++i) {
        const PageTextKey &key = pageTextKeys[i];
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(key.name + u"Edit"_s);
        edit->setValidator(new SingleLineValidator(edit));
        // The language's text is only a placeholder, so text() stays empty until the author types
        // and the default is not mistaken for a text of their own.
        edit->setPlaceholderText(catalogueText(catalogue, PageText(i)).toString());
        edit->setText(settings.texts.value(key.name));
        edit->setToolTip(QString::fromLatin1(key.what));
        edit->setAccessibleDescription(QString::fromLatin1(key.what));
        auto *label = new QLabel(key.name, rows);
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_inputs.push_back(edit);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(u"buttonBox"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    markFocus(this);
}

QMap<QString, QString> TextsDialog::texts() const
{
    QMap<QString, QString> texts;
    for (std::size_t i = 0; i < pageTextCount; ++i) {
        // An empty input gets no entry, so clearing an earlier text removes its key from the
        // result.
        if (const QString text = m_inputs[i]->text(); !text.isEmpty())
            texts.insert(pageTextKeys[i].name, text);
    }
    return texts;
}

// Returns null for a key that is not in pageTextKeys.
QLineEdit *TextsDialog::input(QLatin1StringView key) const
{
    for (std::size_t i = 0; i < pageTextCount; ++i) {
        if (pageTextKeys[i].name == key)
            return m_inputs[i];
    }
    return nullptr;
}

} // namespace tarvel
