#include "windows/frmAbout.h"

#include "windows/background_picture.h"
#include "windows/client_area_frame.h"
#include "windows/twips.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr Twips ClientArea{0, 0, 3795, 3270};
constexpr Twips Command1Place{1560, 2040, 735, 375};

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("About Purlex"));
    auto *client = new BackgroundPicture(
        QStringLiteral(":/about.bmp"), ClientArea.pixelSize(), tr("Dawn over the sea"),
        tr("A gold coin rising like the sun over the sea at dawn, its light glinting on the "
           "water, under the name PURLEX."),
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ClientAreaFrame(client));
    resize(sizeHint()); // the designed size, which the desktop may change as it likes

    Command1 = new QPushButton(tr("OK"), client);
    Command1->setGeometry(Command1Place.pixels());
    Command1->setDefault(true); // Return presses OK; Escape closes, as in any dialog.
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
}

void frmAbout::Command1_Click() { close(); }

void AboutInstance::show()
{
    if (!window_)
        window_ = std::make_unique<frmAbout>();
    // Loaded again after OK, it comes back at its own size, not maximized or full screen as it
    // was left.
    if (!window_->isVisible()) {
        window_->setWindowState(Qt::WindowNoState);
        window_->resize(window_->sizeHint());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}
