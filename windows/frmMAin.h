#pragma once

// The main window. It owns the money controls (hsGold, txtGold), the file dialog component
// (dlgMain, which remembers the chosen save state) and lngGold, the amount last read. Its
// commands reach the save state only through the money field of the core, one command at a
// time, and keep no file open between commands. The money controls follow each other through
// the core's money model, which the change handlers feed and whose rewrites they show.

#include "money/commands.h"
#include "money/money_value.h"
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

    QLabel *Label1;
    QLineEdit *txtGold;
    MoneyScrollBar *hsGold;
    CommonDialog dlgMain;
    std::int32_t lngGold = 0;

    QMenu *file;
    QAction *open;
    QAction *Save;
    QAction *li;
    QAction *exit;
    QAction *abt;

public slots:
    void hsGold_Change();
    void txtGold_Change();
    void open_Click();
    void Save_Click();
    void exit_Click();
    void abt_Click();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    void createMenus();
    // Steps that follow the choice of a file, from the dialog or from a drop.
    void loadChosenFile();
    // The scroll bar would clamp an amount outside its range; false, changing nothing, for one.
    bool setScrollValue(std::int32_t value);
    // Puts the text that sync rule 1 wrote, and its caret, into the text box.
    void showRewrittenText();
    // Says why the name chosen, or dropped, stands for no file to open.
    void tellNotChosen(NotChosen failure, const QString &name);

    purlex::MoneyAmount amount_;
    bool amountRead_ = false; // whether lngGold was read from a file, or is the 0 it starts at
    Qt::DropAction dragAction_ = Qt::IgnoreAction; // how the drag over the window is taken
    MessageSink &messages_;
    AboutInstance &about_;
    purlex::FileSystem &system_;
};
