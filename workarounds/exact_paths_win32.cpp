#include "workarounds/exact_paths.h"

#include <QUrl>

// Qt's names on Windows are the system's own UTF-16 names, and the path is made of them as
// they are: never through a code page, which has no letters for most of them.

std::filesystem::path pathOfShownName(const QString &shown) { return shown.toStdWString(); }

QString shownName(const std::filesystem::path &path)
{
    return QString::fromStdWString(path.native());
}

std::optional<std::filesystem::path> localPathOfChosenName(const QString &chosen)
{
    return pathOfShownName(chosen);
}

std::filesystem::path localPathOfUrl(const QUrl &url)
{
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
        return {};
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    // An encoded slash, backslash or NUL would make the decoded path name some other file, and
    // bytes that are no UTF-8 name no file at all.
    const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
    if (encoded.contains("%2F") || encoded.contains("%2f") || encoded.contains("%5C") ||
        encoded.contains("%5c") || decoded.contains('\0') ||
        QString::fromUtf8(decoded).toUtf8() != decoded)
        return {};
    return pathOfShownName(url.toLocalFile());
}
