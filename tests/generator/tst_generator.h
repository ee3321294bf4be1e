#pragma once

// The test class is declared apart from its slots: moc cannot read the raw string literals
// with quotes that the slots are full of.

#include <QObject>

class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    void goldenPages_data();
    void goldenPages();
    void goldenPagesPassPhpLint_data();
    void goldenPagesPassPhpLint();
    void lineEndsAndRepeatability();
    void checkGroups_data();
    void checkGroups();
    void checksIgnoreWhatTheyShould();
    void alertModeDefault_data();
    void alertModeDefault();
    void modernPageColors_data();
    void modernPageColors();
    void modernTextKeepsItsContrastOnEveryGrey();
    void modernPageHasNoAlertModeAndStreamsTheSameBytes();
    void languageReachesTheModernPageAndItsMailOnly();
    void pageValuesAsGiven_data();
    void pageValuesAsGiven();
    void escapeContexts_data();
    void escapeContexts();
    void escapingConvertsToUtf8_data();
    void escapingConvertsToUtf8();
    void escapingIsTheSameAtEveryPlace();
    void valuesEscapedWhereTheyLand();
    void authorTextCannotOpenPhp_data();
    void authorTextCannotOpenPhp();
    void uploadTypesComeFromTheModel();
    void radioLegendsAndDateBounds();
};
