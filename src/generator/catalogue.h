#pragma once

// One row per data type and one per kind: what each checks, converts and shows, in both page
// styles. The sections read their part of a row; the templates the rows name sit beside
// them in catalogue.cpp, so that a new data type or kind is a row and its templates here
// (see docs/DEVELOPING.md for the places outside the generator).

#include "pagetemplate.h"
#include "storage.h"

#include "model/formelement.h"

namespace tarvel::page {

// What the submission checks do with a value, in both styles, and what the accepted value
// is after them.
struct Checks
{
    const Template *classicCheck = nullptr; // adds the error line; none: no check
    // The conversion (or the escaping) of the value after the check, and alone for an
    // element that is not required.
    const Template *classicConversion = nullptr;
    const Template *modernCheck = nullptr;
    ColumnType value = ColumnType::Text; // the accepted value, and so its column
    // When the element has a default, its value must equal it instead, and stays text.
    bool againstDefault = false;
    // The modern page's error text of the check (pagetexts.h).
    PageText text = PageText::FieldError;
};

// The inputs of a kind in one page style.
struct Inputs
{
    const Template *plain = nullptr;        // none: the data type's text line
    const Template *typed = nullptr;        // for a value the checks escaped with addslashes
    const Template *withDefault = nullptr;  // a box whose value is the default
    const Template *confirmation = nullptr; // after the input of a required element
};

struct DataTypeRow
{
    DataType dataType;
    // The checks of a required text line; the conversion of any element that is not required.
    Checks checks;
    const Template *modernInput; // the modern text line, with the keyboard of the type
    // The modern check of a text line that need not be filled in, once it is; none: any
    // text will do.
    const Template *modernOptionalCheck;
};

struct KindRow
{
    ElementKind kind;
    const Checks *checks; // of a required element; none: its data type's
    bool secret;          // typed twice, never shown back, kept as its hash
    Inputs classic;
    Inputs modern;
    // The modern style's own kinds with a value of their own (Select, Choices, Date): their
    // checks are the kind's whether required or not (written by writeKindChecks,
    // modernscript.cpp), and their value is of their checks' type whatever the data type.
    bool checkedByKind = false;
};

// The row of a data type or kind; none for a number past the catalogue.
const DataTypeRow *rowOf(DataType dataType);
const KindRow *rowOf(ElementKind kind);

// The checks an element gets: a required element those of its kind (or of its data type for
// a text line); an element that is not required the conversion of its data type alone. A
// number past a catalogue gets none.
Checks checksOf(ElementKind kind, DataType dataType, bool required, bool hasDefault);
Checks checksOf(const FormElement &element);

// Whether the classic checks escape the value submitted under the element's tag with
// addslashes (as they do for text data types): the refill then strips the backslashes
// again, so that it shows the value as typed.
bool slashesSubmittedValue(const FormElement &element);

// An element's input in a page style, and the confirming input after it (a required
// password's); no input for a kind past the catalogue.
struct Input
{
    const Template *field = nullptr;
    const Template *confirmation = nullptr;
};
Input classicInput(const FormElement &element);
Input modernInput(const FormElement &element);

} // namespace tarvel::page
