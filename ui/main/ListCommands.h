#pragma once

#include <QObject>
#include <QString>
#include <functional>

class BulkEditDialog;
class QAction;
class QToolButton;
class TForm1;

// The main window's commands on many listings at once: relisting the unsold ones, moving
// and copying between the transfer list and the article master, the bulk edit and the CSV
// export. They
// sit in the tool bar and in the lists' context menus; the work itself is done by the
// listing logic.
class ListCommands : public QObject {
    Q_OBJECT
public:
    explicit ListCommands(TForm1 &form);

    // Shows the tool buttons that belong to the list now shown.
    // Offers the commands of the list shown; NoList while no list is shown.
    void listShown(int listKind);
    static constexpr int NoList = -1;

    // How the bulk edit dialog is shown: modally, unless a test replaces it. True: accepted.
    using DialogRunner = std::function<bool(BulkEditDialog &)>;
    void setBulkEditRunner(DialogRunner runner) { m_bulkEditRunner = std::move(runner); }

    // Where "Als CSV exportieren ..." writes: asked with a file dialog, unless a test replaces
    // it. An empty answer cancels.
    using SaveFileChooser = std::function<QString(const QString &suggested)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

    QAction *CsvExport1 = nullptr;
    QAction *Wiedereinstellen1 = nullptr;
    QAction *MehrereBearbeiten1 = nullptr;
    QAction *InArtikelstamm1 = nullptr;
    QAction *InUebertragungsliste1 = nullptr;
    QToolButton *ToolButton11 = nullptr;

private:
    QAction *addAction(const char *name, const QString &caption, void (ListCommands::*command)());
    void relist();
    void moveToArticleMaster();
    void copyToTransferList();
    void bulkEdit();
    void exportCsv();
    // Runs work on a worker thread behind a progress dialog; the window stays responsive.
    template <typename Work> auto withProgress(const QString &text, Work work);

    TForm1 &m_form;
    DialogRunner m_bulkEditRunner;
    SaveFileChooser m_chooseSaveFile;
};
