#pragma once

// The About window: a picture and an OK button. It has no owner, so it may outlive the main
// window, and it touches neither the money controls nor any file. Having no icon of its own, it
// shows the program's. The program keeps its single instance in an AboutInstance.

#include <QDialog>

#include <memory>

class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QPushButton *Command1;

public slots:
    void Command1_Click();
};

// The program-wide variable that holds the About window: empty until About is first chosen.
class AboutInstance {
public:
    // Creates the window on first use; shows it, or brings it to the front when already shown.
    void show();

private:
    std::unique_ptr<frmAbout> window_;
};
