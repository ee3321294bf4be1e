#include "dialogservice.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace tarvel {
namespace {

class QtDialogService final : public DialogService
{
public:
    void information(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    QString savePageScript(QWidget *parent, const QString &startPath) override
    {
        QFileDialog chooser(parent);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setNameFilter(QStringLiteral("PHP Script file (*.php)"));
        chooser.setDefaultSuffix(QStringLiteral("php"));
        if (!startPath.isEmpty())
            chooser.selectFile(startPath);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return {};
        return chooser.selectedFiles().constFirst();
    }

    QString openDatabaseFile(QWidget *parent, const QString &startPath) override
    {
        QFileDialog chooser(parent);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setNameFilters({QStringLiteral("SQLite database (*.sqlite *.sqlite3 *.db)"),
                                QStringLiteral("Any file (*)")});
        if (!startPath.isEmpty())
            chooser.setDirectory(startPath);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return {};
        return chooser.selectedFiles().constFirst();
    }

    QString saveCsvFile(QWidget *parent, const QString &startPath) override
    {
        QFileDialog chooser(parent);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setNameFilter(QStringLiteral("CSV file (*.csv)"));
        chooser.setDefaultSuffix(QStringLiteral("csv"));
        if (!startPath.isEmpty())
            chooser.selectFile(startPath);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return {};
        return chooser.selectedFiles().constFirst();
    }

    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    void openUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

QtDialogService realDialogs;
DialogService *current = nullptr;

} // namespace

DialogService &dialogs()
{
    return current ? *current : realDialogs;
}

void setDialogs(DialogService *service)
{
    current = service;
}

} // namespace tarvel
