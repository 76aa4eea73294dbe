#pragma once

// The main window. It owns the money controls (hsGold, txtGold), the file dialog component
// (dlgMain, which remembers the chosen save state) and the core's model of the amount, which
// holds what the controls show and lngGold, the amount last read. The change handlers and the
// commands send the model what the user did and show what it then holds; the window decides
// nothing about amounts. The commands reach the save state only through the core, one command
// at a time, and keep no file open between commands.

#include "money/commands.h"
#include "money/money_amount.h"
#include "runtime/file_system.h"
#include "windows/common_dialog.h"
#include "windows/failure_messages.h"

#include <QMainWindow>

#include <cstdint>
#include <optional>

class AboutInstance;
class MessageSink;
class MoneyScrollBar;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;

class frmMAin : public QMainWindow {
    Q_OBJECT
public:
    frmMAin(FilePrompt &files, MessageSink &messages, AboutInstance &about,
            purlex::FileSystem &system = purlex::systemFileSystem(), QWidget *parent = nullptr);
    ~frmMAin() override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void hsGold_Change();
    void txtGold_Change();
    void open_Click();
    void Save_Click();
    void exit_Click();
    void abt_Click();

private:
    void createControls();
    void createMenus();
    // Steps that follow the choice of a file, from the dialog or from a drop.
    void loadChosenFile();
    // Shows what the model holds: the bar's value, and the box's text where it is another, with
    // its caret. What the controls then report is the model's own, and not sent back to it.
    void showAmount();
    // Says why the name chosen, or dropped, stands for no file to open.
    void tellNotChosen(NotChosen failure, const QString &name);

    // The controls and menu items, each named as the design names it (its objectName too).
    QLabel *Label1;
    QLineEdit *txtGold;
    MoneyScrollBar *hsGold;
    CommonDialog dlgMain;
    QMenu *file;
    QAction *open;
    QAction *Save;
    QAction *li;
    QAction *exit;
    QAction *abt;

    purlex::MoneyAmount amount_;
    purlex::FoundFile found_; // what Open found at the name chosen, which Save goes into alone
    bool showingAmount_ = false;
    bool askingForFile_ = false; // the Open dialog is up
    Qt::DropAction dragAction_ = Qt::IgnoreAction; // how the drag over the window is taken
    MessageSink &messages_;
    AboutInstance &about_;
    purlex::FileSystem &system_;
};
