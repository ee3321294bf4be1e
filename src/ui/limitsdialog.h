#pragma once

#include "model/formelement.h"
#include "model/inputrules.h"

#include <QDialog>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::LimitsDialog).
namespace Ui {
class LimitsDialog;
}

// The Limits window ("Limits  Tarvel"), opened modally from the main window: the least and
// the greatest value, the most characters, the accepted file types and the largest upload,
// and a radio group's caption. Only the inputs of what the element's kind and data type
// take (settingsTakenBy) are enabled; the others show, greyed, what the element holds.
// OK takes the inputs when they fit the model's rules for the element; otherwise it says
// why, in the model's words, and stays open.
class LimitsDialog : public QDialog
{
    Q_OBJECT

public:
    // element: the settings shown, and the kind and data type that pick the inputs.
    explicit LimitsDialog(const FormElement &element, QWidget *parent = nullptr);
    ~LimitsDialog() override;

    // After acceptance: the element with the enabled inputs' settings, the rest as it was.
    const FormElement &element() const { return m_element; }

    void accept() override;

private:
    FormElement edited() const;

    std::unique_ptr<Ui::LimitsDialog> ui;
    FormElement m_element;
    TakenSettings m_taken;
};

} // namespace tarvel
