#pragma once

#include "settings/pagesettings.h"

#include <QDialog>

#include <vector>

class QLineEdit;

namespace tarvel {

// The Texts window ("Texts  Tarvel"), opened modally from the Setup window: the author's
// own texts of the modern page, one input per text, each showing the text of the page's
// language where the author has none. An input left empty takes the language's text. It
// edits a copy; the Setup window takes the texts with OK.
class TextsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextsDialog(const PageSettings &settings, QWidget *parent = nullptr);

    // The texts typed, by their keys; an empty input is none.
    QMap<QString, QString> texts() const;
    // The input of a text, by its key (pageTextKeys).
    QLineEdit *input(QLatin1StringView key) const;

private:
    std::vector<QLineEdit *> m_inputs; // in the order of pageTextKeys
};

} // namespace tarvel
