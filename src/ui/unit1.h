#pragma once

#include "model/element.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}

namespace tarvel {

class TForm2;
class TForm3;

// The main window ("Tarvel"): the form name, the element inputs, the element list and the
// commands.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The settings window, created after this one: Setup shows it and every generation run
    // reads its live settings. Until it is set, Setup does nothing and runs use the
    // defaults.
    void setSettingsWindow(TForm2 *form2);
    // The about window, created after the settings window; ABOUT shows it.
    void setAboutWindow(TForm3 *form3);

    // The element list, in list-box order.
    const ElementList &elementList() const { return elements; }

private:
    void Edit2Change();
    void ComboBox1Change();
    void onClickXlistbox();
    void Image1Click();
    void Image2Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void Image10Click();
    void Image11Click();
    void Image12Click();

    // prekreslit: rebuild the list box from the element list, with no line selected.
    void prekreslit();
    // Empties the element inputs (not the form name) and leaves both lists unselected.
    void clearInputs();
    // kontrola (check) of the inputs; shows its message and returns false when they are
    // incomplete.
    bool kontrola();
    // The record the inputs describe.
    Tprvek elementFromInputs() const;
    // The position of the selected list line, or -1.
    qsizetype selectedLine() const;
    // Selects a line as the program, without loading it into the inputs.
    void selectLine(qsizetype line);
    // vygeneruj: generate the page script into a file the author chooses.
    void vygeneruj();

    std::unique_ptr<Ui::TForm1> ui;
    ElementList elements; // elements: the element records
    QPointer<TForm2> form2;
    QPointer<TForm3> form3;
    QString lastPath;            // where the last run saved; the chooser opens there
    bool programSelects = false; // a selection set by the program, not by the author
};

} // namespace tarvel
