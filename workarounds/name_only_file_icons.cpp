/*
 * Gives a file dialog an icon provider that judges each file's type from its name's extension
 * alone, so no file is read to guess it. A file takes the theme's icon for that type, or the
 * generic file icon where the theme has none. Folders and anything else that is not a file keep
 * Qt's own icon and type.
 */
#include "workarounds/name_only_file_icons.h"

#include "workarounds/workarounds.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {

QMimeType mimeType(const QFileInfo &info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isFile()) {
            const QIcon themed = QIcon::fromTheme(mimeType(info).iconName());
            return themed.isNull() ? QFileIconProvider::icon(File) : themed;
        }
        return QFileIconProvider::icon(info);
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = mimeType(info);
        // A type with no description shows as its MIME name instead.
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

} // namespace

void typeFilesByNameOnly(QFileDialog *dialog)
{
    static NameOnlyIconProvider provider; // outlives every dialog
    if (installed(Workaround::NameOnlyFileIcons))
        dialog->setIconProvider(&provider);
}
