#include "workarounds/name_only_file_icons.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {

QMimeType mimeType(const QFileInfo &info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isFile()) {
        const QIcon themed = QIcon::fromTheme(mimeType(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }
    return QFileIconProvider::icon(info);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = mimeType(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}
