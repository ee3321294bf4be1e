#pragma once

#include "model/formelement.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::OptionsDialog).
namespace Ui {
class OptionsDialog;
}

// The Options window ("Options  Tarvel"), opened modally from the main window for a Select
// or Choices element: its options, one per line, in list order. OK takes the lines without
// the blanks around them, leaving out empty ones, when they fit the model's rules (no option
// twice, no control character); otherwise it says why and stays open. No line at all is
// taken too: Add and Update then say that the element needs one.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    OptionsDialog(ElementKind kind, const QStringList &options, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // After acceptance: the options, in the order of the lines.
    QStringList options() const { return m_options; }

    void accept() override;

private:
    std::unique_ptr<Ui::OptionsDialog> ui;
    ElementKind m_kind;
    QStringList m_options;
};

} // namespace tarvel
