#pragma once

// Declared apart from its slots: moc cannot read the raw string literals with quotes that
// the slots use.

#include <QObject>
#include <QTemporaryDir>

class TestPageOnPhp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesWithQuotesSurviveTheRoundTrip();
    void acceptedSubmissionListsValuesAndMasksPassword();
    void refusedSubmissionNamesEachFieldAsTyped();
    void wordDefaultIsComparedAsText();
    void failedSubmissionKeepsWhatTheVisitorLeft_data();
    void failedSubmissionKeepsWhatTheVisitorLeft();

private:
    QTemporaryDir site;
    QString phpCgi;
};
